// Invitation e-mail templates: one key per field,
// "EmailTemplate" + name + field. The body is kept as Base64 of its UTF-8
// bytes so its line breaks and outer blank lines survive the store's trim.
#include "prefs/Preferences.h"

namespace {
const QString kPrefix = QStringLiteral("EmailTemplate");

QString key(const QString& name, const char* field)
{
    return kPrefix + name + QLatin1String(field);
}
} // namespace

void Preferences::setValueEmailTemplate(const EmailTemplate& emailTemplate)
{
    QMutexLocker lock(&m_mutex);
    const QString& name = emailTemplate.name;
    setValue(key(name, "name"), name);
    setValue(key(name, "body"), QString::fromLatin1(emailTemplate.body.toUtf8().toBase64()));
    setValue(key(name, "cc"), emailTemplate.cc);
    setValue(key(name, "subject"), emailTemplate.subject);
}

EmailTemplate Preferences::getEmailTemplate(const QString& name) const
{
    EmailTemplate result;
    QMutexLocker lock(&m_mutex);
    const QString storedName = valueText(key(name, "name"));
    if (storedName.isEmpty())
        return result;
    result.name = storedName;
    result.subject = valueText(key(name, "subject"));
    result.cc = valueText(key(name, "cc"));
    result.body = QString::fromUtf8(QByteArray::fromBase64(valueText(key(name, "body")).toLatin1()));
    return result;
}

QStringList Preferences::getSavedEmailTemplateNames() const
{
    QMutexLocker lock(&m_mutex);
    QStringList names;
    for (const QString& k : std::as_const(m_keys)) {
        if (k.size() >= 17 && k.startsWith(kPrefix, Qt::CaseInsensitive)
            && k.endsWith(QLatin1String("name"), Qt::CaseInsensitive))
            names.append(k.mid(13, k.size() - 17));
    }
    return names;
}

void Preferences::DeleteEmailTemplate(const QString& name)
{
    if (name.isEmpty())
        return;
    QMutexLocker lock(&m_mutex);
    for (const char* field : {"name", "subject", "cc", "body"})
        DeleteValue(key(name, field));
}

void Preferences::DeleteAllEmailTemplates()
{
    QMutexLocker lock(&m_mutex);
    const QStringList names = getSavedEmailTemplateNames();
    for (const QString& name : names)
        DeleteEmailTemplate(name);
}
