#pragma once
// A client invitation e-mail template: the message the proofing panel sends
// to a client, with the merge tags "<<CLIENT_NAME>>", "<<LOGIN_LINK>>",
// "<<CLIENT_EMAIL>>", "<<CLIENT_PASSWORD>>" and "<<PHOTOGRAPHER_NAME>>".
// A plain value type so the preference store can keep it; the proofing
// windows build on it.
#include <QString>

struct EmailTemplate {
    // A new template holds the default invitation as its body.
    EmailTemplate();

    QString body;
    QString cc;
    QString name;
    QString subject;

    static QString defaultBody();
};
