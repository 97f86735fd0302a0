#include "net/ReplyVerdict.h"

#include "net/CertificateRefusal.h"

#include <curl/curl.h>

namespace Net {

bool isWebPage(const QByteArray& body)
{
    QByteArray start = body.left(512);
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    start = start.trimmed().toLower();
    return start.startsWith("<!doctype html") || start.startsWith("<html") || start.startsWith("<head")
           || start.startsWith("<body") || (start.startsWith("<?xml") && start.contains("<html"));
}

ReplyVerdict judgeReply(const HttpReply& reply, BodySent sent)
{
    using Kind = ReplyVerdict::Kind;
    if (reply.ok()) {
        if (reply.body.isEmpty())
            return {Kind::Unknown, QStringLiteral("the server sent an empty reply")};
        if (isWebPage(reply.body))
            return {Kind::Unknown, QStringLiteral("the server answered with a web page instead of its reply")};
        return {Kind::Answered, QString()};
    }
    const QString cause = reply.problem();
    // Nothing reached the server: no address to send to, no connection, a
    // certificate that was refused before anything was sent.
    if (reply.noServerAddress() || reply.unreachable() || isCertificateRefusal(reply.result)
        || reply.result == CURLE_SSL_CONNECT_ERROR)
        return {Kind::NotDone, cause};
    // A busy service turns a request away before it does anything.
    if (reply.complete() && reply.status == 429)
        return {Kind::NotDone, cause, true};
    // The server never had the whole request: whatever it answered, or
    // however the exchange broke off, it had nothing to do the work with.
    if (sent == BodySent::Partly)
        return {Kind::NotDone, cause};
    // A refusal (4xx) says the request was not carried out.
    if (reply.complete() && reply.status >= 400 && reply.status < 500)
        return {Kind::NotDone, cause};
    return {Kind::Unknown, cause};
}

} // namespace Net
