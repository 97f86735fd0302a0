#include "FuzzSupport.h"

#include "app/Answers.h"
#include "app/SettingsSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {
QString makeHome()
{
    // Kept for the whole run; removed when the process ends normally. In
    // memory where the system offers it: every input is written to a file.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/folvane-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/folvane-fuzz-XXXXXX"));
    const QString root = dir.path();
    for (const char* sub : {"/.config/Folvane", "/.local/share", "/.cache", "/Desktop", "/runtime", "/scratch"})
        QDir().mkpath(root + QLatin1String(sub));
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_DESKTOP_DIR", (root + QStringLiteral("/Desktop")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SettingsSource::instance().reload();
    Answers::setTestHook([](const Question&) { return Answer{}; });
    return root;
}

// The program always runs with its application object: fonts, the event
// loop and the picture formats need it (drawing a placeholder's caption
// without one aborts in the font database). Headless, as in the tests.
void makeApplication()
{
    static int argc = 1;
    static char name[] = "folvane_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}
} // namespace

namespace Fuzz {

const QString& setUp()
{
    static const QString home = [] {
        const QString root = makeHome();
        makeApplication();
        return root;
    }();
    return home;
}

QString configFolder() { return setUp() + QStringLiteral("/.config/Folvane"); }

QString scratchPath(const QString& name) { return setUp() + QStringLiteral("/scratch/") + name; }

bool writeFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return out.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

bool writeStoreFile(const QString& path, const uint8_t* data, size_t size)
{
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    for (const QString& aside : folder.entryList({info.completeBaseName() + QStringLiteral("-unreadable*")}, QDir::Files))
        folder.remove(aside);
    return writeFile(path, data, size);
}

} // namespace Fuzz
