#pragma once
// Whether a request that asked a server to do something (make an album,
// store a picture, send a mail, remove a record) may have done it, judged
// from what came back, and why no answer can be read when none can. One
// rule for every such request: a request that never reached the server, or
// that a busy server turned away, did nothing; a server that had the
// request and whose answer was lost, cut short, garbled, an error page, an
// empty body or a web page in place of the answer may have done it all the
// same, and nobody can say.
#include "net/HttpReply.h"

#include <QByteArray>
#include <QString>

namespace Net {

struct ReplyVerdict {
    enum class Kind {
        Answered, // a whole reply with a success status and a body to read
        NotDone,  // the request never reached the server, or a busy server turned it away
        Unknown,  // the server had the request; what it did is not told
    };
    Kind kind = Kind::Unknown;
    // Why there is no answer to read, as a person says it ("the connection
    // broke off before the whole reply came"), lower case and without a full
    // stop; empty for an answer.
    QString cause;

    bool answered() const { return kind == Kind::Answered; }
    bool notDone() const { return kind == Kind::NotDone; }
    bool unknown() const { return kind == Kind::Unknown; }
};

ReplyVerdict judgeReply(const HttpReply& reply);

// The body is a web page (an HTML document), as web servers send in place
// of a script's answer. Blanks and a byte-order mark before it are skipped.
bool isWebPage(const QByteArray& body);

} // namespace Net
