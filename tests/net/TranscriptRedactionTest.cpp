// What the debug transcript keeps and what it removes.
#include "net/TranscriptRedaction.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

TEST(TranscriptRedaction, RemovesCredentialsAndBodies)
{
    struct Case {
        int kind;
        QByteArray in;
        QByteArray out;
    };
    const Case cases[] = {
        {CURLINFO_HEADER_OUT, "POST /a.php?token=T1&album=3 HTTP/1.1\r\nAuthorization: Bearer X\r\nHost: h\r\n\r\n",
         "POST /a.php?token=[removed]&album=3 HTTP/1.1\r\nAuthorization: [removed]\r\nHost: h\r\n\r\n"},
        {CURLINFO_HEADER_IN, "Set-Cookie: sid=1\r\n", "Set-Cookie: [removed]\r\n"},
        {CURLINFO_HEADER_IN, "WWW-Authenticate: Basic realm=\"r\"\r\n", "WWW-Authenticate: Basic realm=\"r\"\r\n"},
        {CURLINFO_HEADER_OUT, "X-Api-Key: k\n", "X-Api-Key: [removed]\n"},
        {CURLINFO_TEXT, "Connected to https://anna:pw@host/x?Password=p&sig=s;page=2\n",
         "Connected to https://anna:[removed]@host/x?Password=[removed]&sig=[removed];page=2\n"},
        {CURLINFO_TEXT, "Mark bundle as not supporting multiuse\n", "Mark bundle as not supporting multiuse\n"},
        {CURLINFO_DATA_OUT, "password=hunter2", "[16 bytes of data]\n"},
        {CURLINFO_DATA_IN, "", "[0 bytes of data]\n"},
        {CURLINFO_SSL_DATA_IN, "\x16\x03", "[2 bytes of data]\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.in.constData());
        EXPECT_EQ(Net::redactTranscriptPiece(k.kind, k.in), k.out);
    }
}

TEST(TranscriptRedaction, AddressForLogDropsQueryFragmentAndUserInfo)
{
    EXPECT_EQ(Net::addressForLog("https://u:p@example.com:8443/v/latest.txt?key=1#x"),
              "https://example.com:8443/v/latest.txt");
    EXPECT_EQ(Net::addressForLog("http://127.0.0.1/a"), "http://127.0.0.1/a");
}
