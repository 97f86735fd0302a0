#pragma once
// Sends one message over SMTP with libcurl: TLS required (STARTTLS on a
// plain port, or SMTPS), certificate and host verification on, login with
// the account's user name and password. Blocking: run it off the GUI thread.
#include "net/ReplyVerdict.h"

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

    // A mail server is set (its host and port): without one nothing can be
    // sent, and trying again later changes nothing.
    bool configured() const { return !host.isEmpty() && port > 0; }
};

struct SmtpResult {
    bool sent = false;
    QString errorText; // the server's or the connection's complaint
    int transferResult = -1; // libcurl's result code; 0 when sent
    // The mail server's own refusal (its 4xx or 5xx reply line); empty when
    // it refused nothing (the failure lay in reaching it).
    QString serverRefusal;
    // The whole mail, to its final dot, went to the server: from then on
    // only the server's answer can say whether it took the mail.
    bool wholeMailSent = false;
    // The server answered and refused: it was reached, so the connection is
    // not the cause.
    bool refusedByServer() const { return !serverRefusal.isEmpty(); }
    // The refusal is for now only (a 4xx reply): the same mail may go later.
    // A 5xx refusal stands, however often it is sent.
    bool refusedForNow() const { return serverRefusal.startsWith(QLatin1Char('4')); }
    // Nothing was tried: the mail or its connection could not be set up on
    // this computer, so no server was asked.
    bool notTried() const { return !sent && transferResult < 0; }
    // What went wrong in the photographer's words, lower case and without a
    // full stop ("the mail server refused the sign-in (it said: 535 …)",
    // "the mail server could not be reached"); empty when sent.
    QString problem() const;
    // Whether the mail went, by the one rule of every request that asks a
    // server to do something: sent (its 250 came), not sent (refused,
    // never reached, or the mail never went out whole), or not known (the
    // server had the whole mail and its answer never came), with the cause
    // in problem()'s words.
    Net::ReplyVerdict verdict() const;
};

namespace SmtpClient {
SmtpResult send(const SmtpAccount& account, const QString& envelopeFrom, const QString& recipient,
                const QByteArray& mime);
// The same message to several recipients (the To and Cc addresses).
SmtpResult send(const SmtpAccount& account, const QString& envelopeFrom, const QStringList& recipients,
                const QByteArray& mime);
}
