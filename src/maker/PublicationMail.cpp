#include "maker/PublicationMail.h"
#include "app/ThreadStart.h"

#include "app/HandOff.h"
#include "app/SettingsSource.h"
#include "maker/MakerText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>

#include <memory>
#include <thread>

namespace {
QString setting(const char* key)
{
    return SettingsSource::instance().value(QString::fromLatin1(key)).trimmed();
}
} // namespace

namespace PublicationMail {

SmtpAccount account()
{
    SmtpAccount account;
    account.host = setting("makerMailServer");
    account.port = setting("makerMailPort").toInt();
    if (account.port <= 0)
        account.port = 26;
    account.implicitTls = setting("makerMailTls").compare(QLatin1String("smtps"), Qt::CaseInsensitive) == 0;
    account.user = setting("makerMailUser");
    account.password = SettingsSource::instance().value(QStringLiteral("makerMailPassword"));
    account.caFile = setting("caFile");
    return account;
}

QStringList recipients(const MailMessage& message)
{
    return QStringList{message.to} + message.cc;
}

MailMessage build(const CatalogueVersion& local, const QString& codeFile)
{
    MailMessage message;
    message.subject = QStringLiteral("Suppliers Dev Code v") + QString::number(local.major) + QLatin1Char('.')
                      + MakerText::twoDigits(local.minor);
    message.from = setting("makerMailFrom");
    message.to = setting("makerMailTo");
    message.cc = {setting("makerMailCc1"), setting("makerMailCc2"), message.from};
    message.body = message.subject;
    MailAttachment attachment;
    attachment.fileName = QFileInfo(codeFile).fileName();
    attachment.contentType = "text/plain";
    QFile file(codeFile);
    if (file.open(QIODevice::ReadOnly))
        attachment.content = file.readAll();
    message.attachments << attachment;
    return message;
}

QString addressProblem(const MailMessage& message)
{
    const QStringList all = QStringList{message.from} + recipients(message);
    for (const QString& address : all) {
        if (address.isEmpty())
            return QStringLiteral("The publication mail's addresses are not all set (makerMailFrom, makerMailTo, "
                                  "makerMailCc1, makerMailCc2).");
        if (!isSafeHeaderText(address) || address.contains(QLatin1Char('<')) || address.contains(QLatin1Char('>')))
            return QStringLiteral("The mail address \"") + address + QStringLiteral("\" cannot be used.");
    }
    return QString();
}

} // namespace PublicationMail

void MakerMailSocket::send(const SmtpAccount& account, const MailMessage& message)
{
    const QByteArray mime = message.toMime("=_folvane_" + QUuid::createUuid().toByteArray(QUuid::Id128));
    const QString sender = message.from;
    const QStringList to = PublicationMail::recipients(message);
    QPointer<MakerMailSocket> self(this);
    // The end's call back is made here: a send whose telling finds no memory
    // still reaches the socket, as a mail not sent for memory.
    const auto result = std::make_shared<SmtpResult>();
    result->errorText = QStringLiteral("There was not enough memory to send the mail.");
    // Back on the GUI thread; dropped when the socket has gone.
    const auto ended = std::make_shared<HandOff::HandBack>(QCoreApplication::instance(), [self, result] {
        if (!self)
            return;
        if (result->sent)
            emit self->MessageSent();
        else if (const Net::ReplyVerdict verdict = result->verdict(); verdict.unknown())
            emit self->MessageMayHaveGone(verdict.cause);
        else
            emit self->ServerError(result->errorText);
    });
    ThreadStart::detached([account, sender, to, mime, result, ended] {
        try {
            *result = SmtpClient::send(account, sender, to, mime);
        } catch (const std::bad_alloc&) {
            // The result says so already.
        }
        ended->send();
    });
}
