#include "app/SettingsSource.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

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

void SettingsSource::readFile(const QString& path, QHash<QString, QString>& into) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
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

void SettingsSource::reload()
{
    QMutexLocker lock(&m_mutex);
    m_defaults.clear();
    m_user.clear();
    readFile(m_defaultsPath, m_defaults);
    readFile(userSettingsPath(), m_user);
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
