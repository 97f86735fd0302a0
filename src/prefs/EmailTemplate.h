#pragma once
// A client invitation e-mail template: the message the proofing panel sends
// to a client, with the merge tags "<<CLIENT_NAME>>", "<<LOGIN_LINK>>",
// "<<CLIENT_EMAIL>>", "<<CLIENT_PASSWORD>>" and "<<PHOTOGRAPHER_NAME>>".
// A plain value type so the preference store can keep it; the proofing
// windows build on it.
#include <QString>

struct EmailTemplate {
    // A new template: "Untitled Email Template", subject "View your album
    // online", no cc, the default invitation as its body.
    EmailTemplate();

    QString body;
    QString cc;
    QString name;
    QString subject;

    static QString defaultBody();

    // The body with "<<CLIENT_NAME>>", "<<LOGIN_LINK>>",
    // "<<PHOTOGRAPHER_NAME>>", "<<CLIENT_EMAIL>>" and "<<CLIENT_PASSWORD>>"
    // filled in this order, each working on the result of the one before;
    // tags are found in any letter case and an empty value leaves its tag in
    // the text. The template itself is not changed.
    QString getMergedBody(const QString& clientName, const QString& loginLink, const QString& photographerName,
                          const QString& clientEmail, const QString& clientPassword) const;
};
