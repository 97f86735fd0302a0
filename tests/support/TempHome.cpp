#include "support/TempHome.h"

#include "app/SettingsSource.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// The outermost home alive, the run's.
const TempHome* tRunHome = nullptr;

const char* const kVariables[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                  "XDG_DESKTOP_DIR", "XDG_RUNTIME_DIR", "TMPDIR"};
}

TempHome::TempHome()
{
    if (!tRunHome)
        tRunHome = this;
    for (const char* name : kVariables)
        if (qEnvironmentVariableIsSet(name))
            m_saved[name] = qgetenv(name);
    const QString root = m_dir.path();
    QDir().mkpath(root + "/.config");
    QDir().mkpath(root + "/.local/share");
    QDir().mkpath(root + "/.cache");
    QDir().mkpath(root + "/Desktop");
    QDir().mkpath(root + "/runtime");
    QDir().mkpath(root + "/tmp");
    QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "/.cache").toUtf8());
    qputenv("XDG_DESKTOP_DIR", (root + "/Desktop").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
    // The temporary folder too: what the program and the test make there
    // (and look for there) is theirs alone, never another test's beside it.
    qputenv("TMPDIR", (root + "/tmp").toUtf8());
    SettingsSource::instance().reload();
}

TempHome::~TempHome()
{
    if (tRunHome == this)
        tRunHome = nullptr;
    for (const char* name : kVariables) {
        auto it = m_saved.find(name);
        if (it != m_saved.end())
            qputenv(name, it->second);
        else
            qunsetenv(name);
    }
    SettingsSource::instance().reload();
}

QString TempHome::folvaneConfigDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Folvane";
}

QString TempHome::makeFolvaneConfigDir() const
{
    const QString folder = folvaneConfigDir();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString TempHome::desktopDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString TempHome::runFolder()
{
    return tRunHome ? tRunHome->path() + QStringLiteral("/run") : QDir::tempPath();
}
