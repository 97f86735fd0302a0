// OAuth 1.0a signing: RFC 5849's worked examples through our encoding,
// base-string and HMAC routines, and the three kinds of SmugMug request.
#include "gallery/SmugMugSigning.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace SmugMugSigning;

TEST(SmugMugSigning, PercentEncodingKeepsOnlyTheUnreservedCharacters)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"r b", "r%20b"},
        {"=%3D", "%3D%253D"},
        {"c@", "c%40"},
        {"+/=*!'()", "%2B%2F%3D%2A%21%27%28%29"},
        {"https://h/p", "https%3A%2F%2Fh%2Fp"},
        {"\xc3\xa9", "%C3%A9"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percentEncode(QString::fromUtf8(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// RFC 5849 section 3.4.1.1: the request's query, body and protocol
// parameters, duplicates and all, normalised into the base string.
TEST(SmugMugSigning, BaseStringOfTheRfcExample)
{
    const Parameters parameters{{"b5", "=%3D"},
                                {"a3", "a"},
                                {"c@", ""},
                                {"a2", "r b"},
                                {"oauth_consumer_key", "9djdj82h48djs9d2"},
                                {"oauth_token", "kkk9d7dh3k39sjv7"},
                                {"oauth_signature_method", "HMAC-SHA1"},
                                {"oauth_timestamp", "137131201"},
                                {"oauth_nonce", "7d8f3e4a"},
                                {"c2", ""},
                                {"a3", "2 q"}};
    EXPECT_EQ(parameterString(parameters),
              "a2=r%20b&a3=2%20q&a3=a&b5=%3D%253D&c%40=&c2=&oauth_consumer_key=9djdj82h48djs9d2&oauth_nonce=7d8f3e4a&"
              "oauth_signature_method=HMAC-SHA1&oauth_timestamp=137131201&oauth_token=kkk9d7dh3k39sjv7");
    EXPECT_EQ(baseString("post", "http://example.com/request", parameters),
              "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D%26c%2540%3D"
              "%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_signature_method%3DHMAC-SHA1"
              "%26oauth_timestamp%3D137131201%26oauth_token%3Dkkk9d7dh3k39sjv7");
}

// RFC 5849 section 1.2: the signed request for the photo, base string and
// HMAC-SHA1 signature.
TEST(SmugMugSigning, SignatureOfTheRfcPhotoRequest)
{
    const Parameters parameters{{"file", "vacation.jpg"},
                                {"size", "original"},
                                {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                                {"oauth_token", "nnch734d00sl2jdk"},
                                {"oauth_signature_method", "HMAC-SHA1"},
                                {"oauth_timestamp", "137131202"},
                                {"oauth_nonce", "chapoH"}};
    const QString base = baseString("GET", "http://photos.example.net/photos", parameters);
    EXPECT_EQ(base,
              "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3Ddpf43f3p2l4k3l03%26"
              "oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131202%26oauth_token%3D"
              "nnch734d00sl2jdk%26size%3Doriginal");
    EXPECT_EQ(signingKey("kd94hf93k423kf44", "pfkkdhi9sl3r4s00"), "kd94hf93k423kf44&pfkkdhi9sl3r4s00");
    EXPECT_EQ(hmacSha1Base64(signingKey("kd94hf93k423kf44", "pfkkdhi9sl3r4s00"), base), "MdpQcU8iPSUjWoN/UDMsK2sui9I=");
}

TEST(SmugMugSigning, TheThreeKindsDifferInParametersKeyAndPlace)
{
    Request r;
    r.method = "GET";
    r.url = "https://api.smug.test/services/oauth/1.0a/getRequestToken";
    r.consumerKey = "ck";
    r.consumerSecret = "cs";
    r.token = "tok";
    r.tokenSecret = "ts";
    r.verifier = "123456";
    r.callback = "oob";
    r.nonce = "n0nce";
    r.timestamp = "1800000000";

    r.kind = Kind::RequestToken;
    const QString requestBase = baseString("GET", r.url, oauthParameters(r));
    // The request token is keyed by the consumer secret and "&" alone.
    EXPECT_EQ(signature(r), percentEncode(hmacSha1Base64("cs&", requestBase)));
    EXPECT_EQ(signedQueryUrl(r), r.url + "?oauth_callback=oob&oauth_consumer_key=ck&oauth_nonce=n0nce&"
                                         "oauth_signature_method=HMAC-SHA1&oauth_timestamp=1800000000&oauth_version=1.0"
                                         "&oauth_signature=" + signature(r));

    r.kind = Kind::AccessToken;
    EXPECT_EQ(signature(r), percentEncode(hmacSha1Base64("cs&ts", baseString("GET", r.url, oauthParameters(r)))));
    EXPECT_TRUE(signedQueryUrl(r).contains("&oauth_token=tok&oauth_verifier=123456&oauth_version=1.0&oauth_signature="));

    r.kind = Kind::Resource;
    r.method = "POST";
    r.url = "https://upload.smug.test/";
    const QString header = authorizationValue(r);
    static const QRegularExpression form(
        "^OAuth oauth_consumer_key=\"ck\",oauth_nonce=\"n0nce\",oauth_signature_method=\"HMAC-SHA1\","
        "oauth_timestamp=\"1800000000\",oauth_token=\"tok\",oauth_version=\"1.0\",oauth_signature=\"([^\"]+)\"$");
    const QRegularExpressionMatch m = form.match(header);
    ASSERT_TRUE(m.hasMatch()) << header.toStdString();
    EXPECT_EQ(m.captured(1), percentEncode(hmacSha1Base64("cs&ts", baseString("POST", r.url, oauthParameters(r)))));
    // The transported signature holds no raw Base64 specials; the closing
    // "=" goes as %3D.
    EXPECT_TRUE(m.captured(1).endsWith("%3D"));
    EXPECT_FALSE(m.captured(1).contains(QRegularExpression("[=+/]")));
    EXPECT_EQ(header.count(' '), 1);

    // Without tokens the header is still made, with empty values.
    r.token.clear();
    r.tokenSecret.clear();
    EXPECT_TRUE(authorizationValue(r).contains("oauth_token=\"\","));
}
