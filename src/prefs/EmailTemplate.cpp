#include "prefs/EmailTemplate.h"

#include <QStringList>

EmailTemplate::EmailTemplate()
    : body(defaultBody())
{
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
