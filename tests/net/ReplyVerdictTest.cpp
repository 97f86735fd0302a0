// Whether a request may have done its work, from what came back: a request
// that never reached the server or that a busy server turned away did
// nothing; one the server had and whose answer was lost may have.
#include "net/HttpReply.h"
#include "net/ReplyVerdict.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

HttpReply whole(int status, const QByteArray& body)
{
    HttpReply r;
    r.result = 0;
    r.status = status;
    r.body = body;
    return r;
}

HttpReply failed(int result)
{
    HttpReply r;
    r.result = result;
    return r;
}

} // namespace

TEST(ReplyVerdict, EachWayAnExchangeEndsHasItsVerdictAndCause)
{
    using Kind = Net::ReplyVerdict::Kind;
    using Sent = Net::BodySent;
    const struct {
        const char* name;
        HttpReply reply;
        Kind kind;
        QString cause;
        Sent sent = Sent::Whole;
        bool busy = false;
    } cases[] = {
        {"an answer", whole(200, "AlbumId=17"), Kind::Answered, {}},
        {"an answer in the service's own words", whole(200, "nothing"), Kind::Answered, {}},
        {"an empty body", whole(200, {}), Kind::Unknown, "the server sent an empty reply"},
        {"a web page at 200", whole(200, "\n  <!DOCTYPE html><html><body>Maintenance</body></html>"), Kind::Unknown,
         "the server answered with a web page instead of its reply"},
        {"a web page without a type", whole(200, "\xEF\xBB\xBF<HTML><p>oops</p></HTML>"), Kind::Unknown,
         "the server answered with a web page instead of its reply"},
        {"an error page", whole(500, "<html><h1>Internal Server Error</h1></html>"), Kind::Unknown,
         "the server answered with an error (HTTP status 500)"},
        // Only a 429 is a busy server that did nothing: the one answer after
        // which the same request may go again.
        {"too many requests", whole(429, "Too Many Requests"), Kind::NotDone, "the server is busy (HTTP status 429)",
         Sent::Whole, true},
        {"unavailable", whole(503, {}), Kind::Unknown, "the server answered with an error (HTTP status 503)"},
        {"a refusal", whole(404, "Not Found"), Kind::NotDone, "the server answered with an error (HTTP status 404)"},
        {"a refused sign-in", whole(401, "{\"stat\":\"fail\"}"), Kind::NotDone,
         "the server answered with an error (HTTP status 401)"},
        // A redirect is no error: the server named another address, which
        // no transfer follows; whether it did the work there is not told.
        {"a redirect", whole(302, {}), Kind::Unknown,
         "the server sent the request to another address (HTTP status 302), which Folvane does not follow"},
        {"see other after a post", whole(303, "<html><body>See Other</body></html>"), Kind::Unknown,
         "the server sent the request to another address (HTTP status 303), which Folvane does not follow"},
        {"moved for good", whole(301, "Moved"), Kind::Unknown,
         "the server sent the request to another address (HTTP status 301), which Folvane does not follow"},
        // Any success status: the body is the answer. A 201 that says what
        // was made is one; a 204 has no body and says nothing.
        {"created", whole(201, "SpreadNumber=12"), Kind::Answered, {}},
        {"no content", whole(204, {}), Kind::Unknown, "the server sent an empty reply (HTTP status 204)"},
        {"created without a body", whole(201, {}), Kind::Unknown, "the server sent an empty reply (HTTP status 201)"},
        // A script's warning printed ahead of its answer is no answer.
        {"a notice before the answer", whole(200, "<br />\n<b>Notice</b>:  Undefined index: albumid in "
                                                 "/var/www/galvo/insert.php on line 12<br />\nAlbumId=17"),
         Kind::Unknown, "the server answered with a piece of a web page instead of its reply"},
        {"a warning in a font tag", whole(200, "\n<font size='1'><table class='xdebug-error'>"), Kind::Unknown,
         "the server answered with a piece of a web page instead of its reply"},
        {"an HTML comment", whole(200, "<!-- cached -->{\"stat\":\"ok\"}"), Kind::Unknown,
         "the server answered with a piece of a web page instead of its reply"},
        // Answers that hold a "<" are answers.
        {"a marker", whole(200, "<<endcomment>>"), Kind::Answered, {}},
        {"a number in brackets", whole(200, "<12>"), Kind::Answered, {}},
        {"markup later in the answer", whole(200, "CommentId=9<br />"), Kind::Answered, {}},
        // The server never had the whole request: it did nothing with it.
        {"an error before the whole body", whole(500, "<html>oops</html>"), Kind::NotDone,
         "the server answered with an error (HTTP status 500)", Sent::Partly},
        {"cut before the whole body", failed(CURLE_SEND_ERROR), Kind::NotDone,
         "the connection broke off before the whole reply came", Sent::Partly},
        {"stopped before the whole body", failed(CURLE_ABORTED_BY_CALLBACK), Kind::NotDone, "the transfer was stopped",
         Sent::Partly},
        // Stopped once the whole body had gone: the server has it all.
        {"stopped after the whole body", failed(CURLE_ABORTED_BY_CALLBACK), Kind::Unknown, "the transfer was stopped"},
        {"no connection", failed(CURLE_COULDNT_CONNECT), Kind::NotDone, "the server could not be reached"},
        {"no such name", failed(CURLE_COULDNT_RESOLVE_HOST), Kind::NotDone,
         "the server's name could not be found on the network"},
        {"a refused certificate", failed(CURLE_PEER_FAILED_VERIFICATION), Kind::NotDone,
         "the server's security certificate was refused"},
        {"no address", failed(HttpReply::kNoServerAddress), Kind::NotDone, {}},
        {"cut short", failed(CURLE_PARTIAL_FILE), Kind::Unknown, "the connection broke off before the whole reply came"},
        {"closed without a word", failed(CURLE_GOT_NOTHING), Kind::Unknown,
         "the server closed the connection without answering"},
        {"too slow", failed(CURLE_OPERATION_TIMEDOUT), Kind::Unknown, "the server did not answer in time"},
        {"garbled", failed(CURLE_WEIRD_SERVER_REPLY), Kind::Unknown, "the server's reply was garbled"},
        {"endless", failed(CURLE_FILESIZE_EXCEEDED), Kind::Unknown,
         "the server's reply did not end where it should and was stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Net::ReplyVerdict verdict = Net::judgeReply(c.reply, c.sent);
        EXPECT_EQ(int(verdict.kind), int(c.kind));
        EXPECT_EQ(verdict.busy, c.busy);
        if (c.kind == Kind::Answered || !c.cause.isEmpty())
            EXPECT_EQ(verdict.cause, c.cause);
        else
            EXPECT_FALSE(verdict.cause.isEmpty()) << "every failure names its cause";
    }
}

TEST(ReplyVerdict, AWebPageIsADocumentAndAPieceIsATagAtTheStart)
{
    EXPECT_TRUE(Net::isWebPage("<html>"));
    EXPECT_TRUE(Net::isWebPage("  <!doctype HTML>\n<html>"));
    EXPECT_TRUE(Net::isWebPage("<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
    EXPECT_FALSE(Net::isWebPage("SpreadNumber=<12>"));
    EXPECT_FALSE(Net::isWebPage("{\"status\":\"<html>\"}"));
    EXPECT_FALSE(Net::isWebPage(""));
    EXPECT_FALSE(Net::isWebPage("<br />\n<b>Notice</b>")) << "a piece, not a document";

    EXPECT_TRUE(Net::isWebPagePiece("<br />\n<b>Notice</b>: x"));
    EXPECT_TRUE(Net::isWebPagePiece("\xEF\xBB\xBF  <B>Warning</B>"));
    EXPECT_TRUE(Net::isWebPagePiece("<br/>"));
    EXPECT_TRUE(Net::isWebPagePiece("</div>\n"));
    EXPECT_TRUE(Net::isWebPagePiece("<p class=\"error\">"));
    EXPECT_FALSE(Net::isWebPagePiece("<<divider>>"));
    EXPECT_FALSE(Net::isWebPagePiece("<anna@studio.test>"));
    EXPECT_FALSE(Net::isWebPagePiece("<bogus>"));
    EXPECT_FALSE(Net::isWebPagePiece("<br"));
    EXPECT_FALSE(Net::isWebPagePiece("{\"html\":\"<b>\"}"));
    EXPECT_FALSE(Net::isWebPagePiece("12<b>"));
    EXPECT_TRUE(Net::isMarkup("<html>"));
    EXPECT_TRUE(Net::isMarkup("<b>x</b>"));
    EXPECT_FALSE(Net::isMarkup("AlbumId=17"));
}
