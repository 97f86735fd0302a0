#include "prefs/EmailTemplate.h"

#include <QStringList>

#include <utility>

EmailTemplate::EmailTemplate()
    : body(defaultBody())
    , name(QStringLiteral("Untitled Email Template"))
    , subject(QStringLiteral("View your album online"))
{
}

QString EmailTemplate::getMergedBody(const QString& clientName, const QString& loginLink,
                                     const QString& photographerName, const QString& clientEmail,
                                     const QString& clientPassword) const
{
    const std::pair<const char*, const QString*> tags[] = {
        {"<<CLIENT_NAME>>", &clientName},
        {"<<LOGIN_LINK>>", &loginLink},
        {"<<PHOTOGRAPHER_NAME>>", &photographerName},
        {"<<CLIENT_EMAIL>>", &clientEmail},
        {"<<CLIENT_PASSWORD>>", &clientPassword},
    };
    QString merged = body;
    for (const auto& [tag, value] : tags)
        if (!value->isEmpty())
            merged.replace(QString::fromLatin1(tag), *value, Qt::CaseInsensitive);
    return merged;
}

QString EmailTemplate::defaultBody()
{
    static const QStringList lines = {
        QStringLiteral("Hi <<CLIENT_NAME>>,"),
        QString(),
        QStringLiteral("Your album has been updated and is ready for you to view.  Please click "
                       "<<LOGIN_LINK>> and log in with your details below.  "),
        QString(),
        QStringLiteral("Email : <<CLIENT_EMAIL>>"),
        QStringLiteral("Password : <<CLIENT_PASSWORD>>"),
        QString(),
        QStringLiteral("View your album design and leave comments in the Feedback Section."),
        QString(),
        QStringLiteral("Cheers,"),
    };
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    return text;
}
