#include "app/SettingsSource.h"

#include "app/FileProbes.h"
#include "app/StoreFileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <utility>

#include <sys/stat.h>
#include <unistd.h>

SettingsSource& SettingsSource::instance()
{
    static SettingsSource source;
    return source;
}

SettingsSource::SettingsSource()
    : m_defaultsPath(QStringLiteral(":/settings/defaults.conf"))
{
    reload();
}

QString SettingsSource::userSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Folvane/settings.conf");
}

void SettingsSource::setDefaultsPath(const QString& path)
{
    {
        QMutexLocker lock(&m_mutex);
        m_defaultsPath = path;
    }
    reload();
}


namespace {

void readLines(QTextStream& in, QHash<QString, QString>& into)
{
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        into.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
}

} // namespace

void SettingsSource::readFile(const QString& path, QHash<QString, QString>& into) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    readLines(in, into);
}

void SettingsSource::readUserFile()
{
    // Only a regular file of a settings file's size: a pipe in its place
    // would hold the start for ever, a huge file fill the memory. A file
    // too large is set aside, as the other settings files are; either way
    // the program goes on with the shipped settings, and says so.
    const QString path = userSettingsPath();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    QFile file;
    QString problem;
    if (Globals::openRegularFile(file, path, &problem)) {
        // It names the servers the program talks to: only the user's own
        // file is read (StoreFileRead's rule for every store).
        struct stat opened {};
        struct stat named {};
        if (::lstat(QFile::encodeName(path).constData(), &named) == 0 && S_ISLNK(named.st_mode)
            && named.st_uid != ::getuid())
            problem = QStringLiteral("it is a link another user made");
        else if (::fstat(file.handle(), &opened) == 0)
            problem = StoreFileRead::whyNotTrusted(info.absolutePath(), opened.st_uid, opened.st_mode);
        if (problem.isEmpty())
            problem = StoreFileRead::sizeProblem(file.size());
        QByteArray bytes = problem.isEmpty() ? file.read(StoreFileRead::kLargestStore + 1) : QByteArray();
        if (problem.isEmpty() && file.error() != QFileDevice::NoError) {
            // A fault of the reading, which may pass: the file is not moved.
            m_notice = QStringLiteral("Folvane could not read its settings file ") + QDir::toNativeSeparators(path)
                       + QStringLiteral(" (") + file.errorString() + QStringLiteral(") and runs on its shipped settings.");
            return;
        }
        if (problem.isEmpty())
            problem = StoreFileRead::sizeProblem(bytes.size()); // grown since
        if (problem.isEmpty()) {
            QTextStream in(&bytes);
            readLines(in, m_user);
            return;
        }
        file.close();
        QString why;
        const QString aside = StoreFileRead::setAside(path, &why);
        m_notice = QStringLiteral("Folvane could not read its settings file ") + QDir::toNativeSeparators(path)
                   + QStringLiteral(" (") + problem + QStringLiteral("). ")
                   + (aside.isEmpty() ? QStringLiteral("It could not be moved aside either (") + why
                                            + QStringLiteral(") and Folvane runs on its shipped settings.")
                                      : QStringLiteral("It was kept as ") + QDir::toNativeSeparators(aside)
                                            + QStringLiteral(" and Folvane runs on its shipped settings."));
        return;
    }
    m_notice = QStringLiteral("Folvane could not read its settings file ") + QDir::toNativeSeparators(path)
               + QStringLiteral(" (") + problem + QStringLiteral(") and runs on its shipped settings.");
}

void SettingsSource::reload()
{
    QMutexLocker lock(&m_mutex);
    m_defaults.clear();
    m_user.clear();
    m_notice.clear();
    readFile(m_defaultsPath, m_defaults);
    readUserFile();
}

QString SettingsSource::takeNotice()
{
    QMutexLocker lock(&m_mutex);
    return std::exchange(m_notice, QString());
}

QString SettingsSource::value(const QString& key, const QString& fallback) const
{
    const QByteArray envName = "FOLVANE_SETTING_" + key.toUpper().toUtf8();
    if (qEnvironmentVariableIsSet(envName.constData()))
        return qEnvironmentVariable(envName.constData());
    QMutexLocker lock(&m_mutex);
    const QString lower = key.toLower();
    if (auto it = m_user.constFind(lower); it != m_user.constEnd())
        return it.value();
    if (auto it = m_defaults.constFind(lower); it != m_defaults.constEnd())
        return it.value();
    return fallback;
}

bool SettingsSource::contains(const QString& key) const
{
    const QByteArray envName = "FOLVANE_SETTING_" + key.toUpper().toUtf8();
    if (qEnvironmentVariableIsSet(envName.constData()))
        return true;
    QMutexLocker lock(&m_mutex);
    return m_user.contains(key.toLower()) || m_defaults.contains(key.toLower());
}

QString SettingsSource::withoutSecrets(const QString& text) const
{
    static const char* const kSecretKeys[] = {"relayAccessValue", "proofingCheckerValue",
                                              "proofingDeleteAccessValue", "supportMailUser",
                                              "supportMailPassword", "passwordCipherKey", "makerMailUser",
                                              "makerMailPassword", "catalogPublishToken"};
    QString result = text;
    for (const char* key : kSecretKeys) {
        const QString secret = value(QString::fromLatin1(key));
        if (!secret.isEmpty())
            result.replace(secret, QStringLiteral("[removed]"));
    }
    return result;
}
