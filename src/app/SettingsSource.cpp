#include "app/SettingsSource.h"

#include "app/StoreFileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <utility>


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
    // Read as every store is (StoreFileRead): only a regular file of a
    // settings file's size (a pipe in its place would hold the start for
    // ever, a huge file fill the memory), and, as it names the servers the
    // program talks to, only one the user wrote. One that is not to be
    // read goes aside, as the other settings files do; either way the
    // program goes on with the shipped settings, and says so.
    const QString path = userSettingsPath();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    StoreFileRead::Contents contents = StoreFileRead::read(path, StoreFileRead::Bytes::Utf8OrLatin1);
    if (contents.text) {
        QTextStream in(&*contents.text, QIODevice::ReadOnly);
        readLines(in, m_user);
        return;
    }
    const QString file = QDir::toNativeSeparators(path);
    if (!contents.unusable) {
        // A fault of the reading, which may pass, or no file at all: it is
        // not moved.
        m_notice = QStringLiteral("Folvane could not read its settings file ") + file + QStringLiteral(" (")
                   + contents.problem + QStringLiteral(") and runs on its shipped settings.");
        return;
    }
    QString why;
    const QString aside = StoreFileRead::setAside(path, &why);
    m_notice = QStringLiteral("Folvane could not read its settings file ") + file + QStringLiteral(" (")
               + contents.problem + QStringLiteral("). ")
               + (aside.isEmpty() ? QStringLiteral("It could not be moved aside either (") + why
                                        + QStringLiteral(") and Folvane runs on its shipped settings.")
                                  : QStringLiteral("It was kept as ") + QDir::toNativeSeparators(aside)
                                        + QStringLiteral(" and Folvane runs on its shipped settings."));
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
