#pragma once
// The mail that follows a publication: subject and plain body "Suppliers
// Dev Code v" + major + "." + minor in two digits, from the maker's sender
// to the developers' tracker, copied to two developers and the sender, the
// catalogue code file attached as text/plain. The account and addresses
// are settings (makerMail…), none built in.
#include "prefs/MailMessage.h"
#include "prefs/SmtpClient.h"
#include "maker/CatalogueVersion.h"

#include <QObject>
#include <QStringList>

namespace PublicationMail {
SmtpAccount account();
// Every recipient of a message, To first, then the copies.
QStringList recipients(const MailMessage& message);
// The message; the attachment is empty when the code file cannot be read.
MailMessage build(const CatalogueVersion& local, const QString& codeFile);
// Empty when the addresses are usable; otherwise what is wrong.
QString addressProblem(const MailMessage& message);
} // namespace PublicationMail

// Sends one message at a time on a worker thread and reports on the thread
// that made it, through queued signals: MessageSent when the server took
// the message, MessageMayHaveGone with the cause when the server had the
// whole message and never said whether it took it, ServerError with the
// reason on every other end (refusal, TLS failure, a connection lost before
// the message was out). A report after the socket has gone is dropped.
class MakerMailSocket : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void send(const SmtpAccount& account, const MailMessage& message);

signals:
    void MessageSent();
    void MessageMayHaveGone(const QString& cause);
    void ServerError(const QString& reason);
};
