#include "prefs/EmailTemplate.h"

#include <QStringList>

EmailTemplate::EmailTemplate()
    : body(defaultBody())
    , name(QStringLiteral("Untitled Email Template"))
    , subject(QStringLiteral("View your album online"))
{
}

namespace {
// In the order getMergedBody fills them.
const QStringList& mergeTags()
{
    static const QStringList tags = {QStringLiteral("<<CLIENT_NAME>>"), QStringLiteral("<<LOGIN_LINK>>"),
                                     QStringLiteral("<<PHOTOGRAPHER_NAME>>"), QStringLiteral("<<CLIENT_EMAIL>>"),
                                     QStringLiteral("<<CLIENT_PASSWORD>>")};
    return tags;
}
} // namespace

QString EmailTemplate::getMergedBody(const QString& clientName, const QString& loginLink,
                                     const QString& photographerName, const QString& clientEmail,
                                     const QString& clientPassword) const
{
    const QString* values[] = {&clientName, &loginLink, &photographerName, &clientEmail, &clientPassword};
    QString merged = body;
    for (int i = 0; i < 5; ++i)
        if (!values[i]->isEmpty())
            merged.replace(mergeTags().at(i), *values[i], Qt::CaseInsensitive);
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
