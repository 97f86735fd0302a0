#include "net/ReplyVerdict.h"

#include "net/CertificateRefusal.h"

#include <QList>

#include <cctype>
#include <curl/curl.h>

namespace Net {

namespace {

// The body's first bytes, a byte-order mark and blanks before them skipped,
// in lower case.
QByteArray opening(const QByteArray& body)
{
    QByteArray start = body.left(512);
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    return start.trimmed().toLower();
}

// The names of the HTML elements a page, or a script's warning on one, is
// written with.
bool isHtmlElement(const QByteArray& name)
{
    static const QList<QByteArray> names{
        "a",     "abbr",   "b",      "big",     "blockquote", "body",   "br",     "button", "center", "code",
        "dd",    "div",    "dl",     "dt",      "em",         "font",   "form",   "h1",     "h2",     "h3",
        "h4",    "h5",     "h6",     "head",    "hr",         "html",   "i",      "iframe", "img",    "input",
        "label", "li",     "link",   "meta",    "noscript",   "ol",     "option", "p",      "pre",    "script",
        "small", "span",   "strong", "style",   "sub",        "sup",    "table",  "tbody",  "td",     "textarea",
        "th",    "thead",  "title",  "tr",      "tt",         "u",      "ul",
    };
    return names.contains(name);
}

} // namespace

bool isWebPagePiece(const QByteArray& body)
{
    const QByteArray start = opening(body);
    if (start.startsWith("<!--"))
        return true;
    if (!start.startsWith('<'))
        return false;
    qsizetype at = start.startsWith("</") ? 2 : 1;
    const qsizetype nameStart = at;
    while (at < start.size() && std::isalnum(static_cast<unsigned char>(start.at(at))))
        ++at;
    // A tag's name ends at a blank, its end or the "/" of "<br/>"; a text
    // that runs on ("<12>", "<name@host>") is no tag.
    if (at == nameStart || at >= start.size())
        return false;
    const char after = start.at(at);
    return (after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\n' || after == '\r')
           && isHtmlElement(start.mid(nameStart, at - nameStart));
}

bool isMarkup(const QByteArray& body) { return isWebPage(body) || isWebPagePiece(body); }

bool isWebPage(const QByteArray& body)
{
    const QByteArray start = opening(body);
    return start.startsWith("<!doctype html") || start.startsWith("<html") || start.startsWith("<head")
           || start.startsWith("<body") || (start.startsWith("<?xml") && start.contains("<html"));
}

ReplyVerdict judgeReply(const HttpReply& reply, BodySent sent)
{
    using Kind = ReplyVerdict::Kind;
    if (reply.ok()) {
        // The answer is the body: a success status without one (a 204, an
        // empty 201) leaves nothing that says what was done.
        if (reply.body.isEmpty())
            return {Kind::Unknown, reply.status == 200
                                       ? QStringLiteral("the server sent an empty reply")
                                       : QStringLiteral("the server sent an empty reply (HTTP status %1)").arg(reply.status)};
        if (isWebPage(reply.body))
            return {Kind::Unknown, QStringLiteral("the server answered with a web page instead of its reply")};
        if (isWebPagePiece(reply.body))
            return {Kind::Unknown, QStringLiteral("the server answered with a piece of a web page instead of its reply")};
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
