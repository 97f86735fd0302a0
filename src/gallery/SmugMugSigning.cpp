#include "gallery/SmugMugSigning.h"

#include "prefs/GalleryObject.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

namespace SmugMugSigning {

namespace {
std::function<QString()>& nonceSource()
{
    static std::function<QString()> source;
    return source;
}
} // namespace

QString percentEncode(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.'
            || b == '_' || b == '~') {
            out += char(b);
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return QString::fromLatin1(out);
}

QString parameterString(const Parameters& parameters)
{
    QList<QPair<QString, QString>> encoded;
    for (const auto& [name, value] : parameters)
        encoded.append({percentEncode(name), percentEncode(value)});
    // Encoded text is plain ASCII, so comparing it orders by bytes.
    std::sort(encoded.begin(), encoded.end());
    QStringList pairs;
    for (const auto& [name, value] : encoded)
        pairs << name + QLatin1Char('=') + value;
    return pairs.join(QLatin1Char('&'));
}

QString baseString(const QString& method, const QString& url, const Parameters& parameters)
{
    return method.toUpper() + QLatin1Char('&') + percentEncode(url) + QLatin1Char('&')
           + percentEncode(parameterString(parameters));
}

QString signingKey(const QString& consumerSecret, const QString& tokenSecret)
{
    return percentEncode(consumerSecret) + QLatin1Char('&') + percentEncode(tokenSecret);
}

QString hmacSha1Base64(const QString& key, const QString& base)
{
    const QByteArray k = key.toUtf8();
    const QByteArray message = base.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha1(), k.constData(), int(k.size()), reinterpret_cast<const unsigned char*>(message.constData()),
              size_t(message.size()), digest, &length))
        return QString();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toBase64());
}

Parameters oauthParameters(const Request& r)
{
    Parameters p;
    if (r.kind == Kind::RequestToken)
        p.append({QStringLiteral("oauth_callback"), r.callback});
    p.append({QStringLiteral("oauth_consumer_key"), r.consumerKey});
    p.append({QStringLiteral("oauth_nonce"), r.nonce});
    p.append({QStringLiteral("oauth_signature_method"), QStringLiteral("HMAC-SHA1")});
    p.append({QStringLiteral("oauth_timestamp"), r.timestamp});
    if (r.kind != Kind::RequestToken)
        p.append({QStringLiteral("oauth_token"), r.token});
    if (r.kind == Kind::AccessToken)
        p.append({QStringLiteral("oauth_verifier"), r.verifier});
    p.append({QStringLiteral("oauth_version"), QStringLiteral("1.0")});
    return p;
}

QString signature(const Request& r)
{
    const QString secret = r.kind == Kind::RequestToken ? QString() : r.tokenSecret;
    return percentEncode(
        hmacSha1Base64(signingKey(r.consumerSecret, secret), baseString(r.method, r.url, oauthParameters(r))));
}

QString signedQueryUrl(const Request& r)
{
    QStringList pairs;
    for (const auto& [name, value] : oauthParameters(r))
        pairs << name + QLatin1Char('=') + percentEncode(value);
    return r.url + QLatin1Char('?') + pairs.join(QLatin1Char('&')) + QStringLiteral("&oauth_signature=") + signature(r);
}

QString authorizationValue(const Request& r)
{
    QStringList entries;
    for (const auto& [name, value] : oauthParameters(r))
        entries << name + QStringLiteral("=\"") + percentEncode(value) + QLatin1Char('"');
    return QStringLiteral("OAuth ") + entries.join(QLatin1Char(',')) + QStringLiteral(",oauth_signature=\"")
           + signature(r) + QLatin1Char('"');
}

QString nonceFor(oAuth& record)
{
    if (nonceSource())
        return nonceSource()();
    return record.OauthRandomString(32);
}

void setNonceSource(std::function<QString()> source)
{
    nonceSource() = std::move(source);
}

} // namespace SmugMugSigning
