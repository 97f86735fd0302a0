#pragma once
// OAuth 1.0a request signing with HMAC-SHA1 (RFC 5849) as the SmugMug client
// uses it: the two token requests carry the signature in their query, every
// other request in an Authorization header. Free of any window or account
// so that it runs on any thread.
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

struct oAuth;

namespace SmugMugSigning {

using Parameters = QList<QPair<QString, QString>>;

// RFC 5849 section 3.6: every UTF-8 byte but A-Z, a-z, 0-9, "-", ".", "_"
// and "~" as "%" and two upper-case hexadecimal digits.
QString percentEncode(const QString& text);
// The normalised parameter string: each name and value encoded, the pairs
// sorted by name and then value, joined as name=value with "&".
QString parameterString(const Parameters& parameters);
// METHOD&enc(url)&enc(parameter string); url without a query.
QString baseString(const QString& method, const QString& url, const Parameters& parameters);
// enc(consumer secret)&enc(token secret).
QString signingKey(const QString& consumerSecret, const QString& tokenSecret);
// Base64 of HMAC-SHA1(key, base), not yet encoded for transport.
QString hmacSha1Base64(const QString& key, const QString& base);

// The three kinds of signed request.
enum class Kind { RequestToken, AccessToken, Resource };

struct Request {
    Kind kind = Kind::Resource;
    QString method;       // "GET" or "POST"
    QString url;          // without a query
    QString consumerKey;
    QString consumerSecret;
    QString token;        // request token (AccessToken) or access token (Resource)
    QString tokenSecret;  // its secret; empty for RequestToken
    QString verifier;     // AccessToken only
    QString callback;     // RequestToken only: "oob" or a loopback address
    QString nonce;
    QString timestamp;
};

// The request's oauth_ parameters in byte order of their names.
Parameters oauthParameters(const Request& request);
// The signature, percent-encoded for transport.
QString signature(const Request& request);
// url?parameters&oauth_signature=...
QString signedQueryUrl(const Request& request);
// OAuth name="value",...,oauth_signature="..."
QString authorizationValue(const Request& request);

// A fresh nonce (32 digits and lower-case letters) from the record's own
// generator, unless tests have installed a fixed source.
QString nonceFor(oAuth& record);
void setNonceSource(std::function<QString()> source);

} // namespace SmugMugSigning
