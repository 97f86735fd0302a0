#pragma once
// Whether a request that asked a server to do something (make an album,
// store a picture, send a mail, remove a record) may have done it, judged
// from what came back, and why no answer can be read when none can. One
// rule for every such request of every service:
//  - a request that never reached the server, that the server had only in
//    part (its body was not sent whole), that a busy server turned away
//    (429) or that the server refused (4xx) did nothing;
//  - a server that had the whole request and whose answer was lost, cut
//    short, late, garbled, an error of its own (5xx), sent elsewhere (3xx,
//    which no transfer follows), an empty body (a 204 included: the answer
//    is the body, and there is none to read) or a web page or a piece of
//    one in place of the answer may have done it all the same, and nobody
//    can say: such work is never sent again without asking.
// What a whole answer with a success status (any 2xx) says in the service's
// own words (its confirmation or its refusal) is the service's to read.
#include "net/HttpReply.h"

#include <QByteArray>
#include <QString>

namespace Net {

struct ReplyVerdict {
    enum class Kind {
        Answered, // a whole reply with a success status and a body to read
        NotDone,  // the server did not do it (never had it whole, busy, refused)
        Unknown,  // the server had the request; what it did is not told
    };
    Kind kind = Kind::Unknown;
    // Why there is no answer to read, as a person says it ("the connection
    // broke off before the whole reply came"), lower case and without a full
    // stop; empty for an answer.
    QString cause;
    // NotDone because the server was busy (429): the one answer after which
    // the same request may be sent again, after a pause.
    bool busy = false;

    bool answered() const { return kind == Kind::Answered; }
    bool notDone() const { return kind == Kind::NotDone; }
    bool unknown() const { return kind == Kind::Unknown; }
};

// How much of the request's own body (an upload's file, a mail) went out
// before the exchange ended. A request without a body of its own counts as
// sent whole once it was sent.
enum class BodySent { Whole, Partly };

ReplyVerdict judgeReply(const HttpReply& reply, BodySent sent = BodySent::Whole);

// The body is a web page (an HTML document), as web servers send in place
// of a script's answer. Blanks and a byte-order mark before it are skipped.
bool isWebPage(const QByteArray& body);
// The body begins with a piece of a web page: an HTML element's tag ("<br
// />", "<b>", "</div>") or an HTML comment, as a script's own warning
// printed ahead of its answer begins. No answer of the services begins so:
// a JSON or plain-text answer, and text that only holds a "<" later on
// (a marker such as "<<endcomment>>", a value "<12>"), is none.
bool isWebPagePiece(const QByteArray& body);
// A web page or a piece of one: markup in place of an answer.
bool isMarkup(const QByteArray& body);

} // namespace Net
