#pragma once
// Sends one message over SMTP with libcurl: TLS required (STARTTLS on a
// plain port, or SMTPS), certificate and host verification on, login with
// the account's user name and password. Blocking: run it off the GUI thread.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct SmtpAccount {
    QString host;
    int port = 0;
    bool implicitTls = false; // SMTPS from the first byte; otherwise STARTTLS
    QString user;
    QString password;
    QString caFile; // a CA bundle to trust; empty: the system's store
};

struct SmtpResult {
    bool sent = false;
    QString errorText; // the server's or the connection's complaint
};

namespace SmtpClient {
SmtpResult send(const SmtpAccount& account, const QString& envelopeFrom, const QString& recipient,
                const QByteArray& mime);
// The same message to several recipients (the To and Cc addresses).
SmtpResult send(const SmtpAccount& account, const QString& envelopeFrom, const QStringList& recipients,
                const QByteArray& mime);
}
