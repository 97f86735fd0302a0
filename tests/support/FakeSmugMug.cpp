#include "support/FakeSmugMug.h"

#include "support/MultipartDigest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QUrl>

using Reply = FakeHttpServer::Reply;
using Request = FakeHttpServer::Request;

namespace {

QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

Reply jsonReply(const QByteArray& body, int status = 200)
{
    Reply r = Reply::text(body, status);
    r.headers = {{"Content-Type", "application/json"}};
    return r;
}

Reply status(int code, const QString& message)
{
    return jsonReply(json(QJsonObject{{"Code", code}, {"Message", message}}), code);
}

// RFC 5849's encoding, by Qt's own routine (uppercase hexadecimal, only
// the unreserved characters kept).
QString enc(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString decode(const QByteArray& text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

const QStringList kRequestTokenOrder{"oauth_callback", "oauth_consumer_key", "oauth_nonce", "oauth_signature_method",
                                     "oauth_timestamp", "oauth_version", "oauth_signature"};
const QStringList kAccessTokenOrder{"oauth_consumer_key", "oauth_nonce", "oauth_signature_method", "oauth_timestamp",
                                    "oauth_token", "oauth_verifier", "oauth_version", "oauth_signature"};

} // namespace

FakeSmugMug::FakeSmugMug(FakeHttpServer& http, std::function<QString()> codeGiven,
                         std::function<void(const QString&)> callbackRegistered)
    : m_http(http)
    , m_codeGiven(std::move(codeGiven))
    , m_callbackRegistered(std::move(callbackRegistered))
{
    m_http.setBodyDigest("/", [](const Request& head) -> std::unique_ptr<FakeHttpServer::BodyDigest> {
        if (head.path != "/" || head.method != "POST" || !head.header("Content-Type").startsWith("multipart/form-data"))
            return nullptr;
        return std::make_unique<MultipartDigest>(head.header("Content-Type"));
    });
}

bool FakeSmugMug::route(const Request& request, Reply& reply)
{
    Endpoint endpoint;
    const QByteArray& path = request.path;
    if (path == "/services/oauth/1.0a/getRequestToken")
        endpoint = Endpoint::RequestToken;
    else if (path == "/services/oauth/1.0a/getAccessToken")
        endpoint = Endpoint::AccessToken;
    else if (path == "/api/v2!authuser")
        endpoint = Endpoint::AuthUser;
    else if (path.startsWith("/api/v2/") && path.endsWith("!folders"))
        endpoint = request.method == "POST" ? Endpoint::CreateFolder : Endpoint::Folders;
    else if (path.startsWith("/api/v2/") && path.endsWith("!albums"))
        endpoint = request.method == "POST" ? Endpoint::CreateAlbum : Endpoint::Albums;
    else if (path == "/" && request.method == "POST")
        endpoint = Endpoint::Upload;
    else
        return false;
    reply = answer(endpoint, request);
    return true;
}

void FakeSmugMug::setNickName(const QString& nickname)
{
    std::lock_guard lock(m_mutex);
    m_nickname = nickname;
}

QString FakeSmugMug::rootUri() const
{
    std::lock_guard lock(m_mutex);
    return QStringLiteral("/api/v2/folder/user/") + enc(m_nickname);
}

QString FakeSmugMug::addFolder(const QString& parentUri, const QString& name)
{
    const QString parent = parentUri.isEmpty() ? rootUri() : parentUri;
    std::lock_guard lock(m_mutex);
    Item item{parent + QLatin1Char('/') + enc(name), parent, name, name, QString(), true};
    m_items << item;
    return item.uri;
}

QString FakeSmugMug::addAlbum(const QString& parentUri, const QString& name)
{
    const QString parent = parentUri.isEmpty() ? rootUri() : parentUri;
    std::lock_guard lock(m_mutex);
    Item item{QStringLiteral("/api/v2/album/a%1").arg(m_next++), parent, name, name, QString(), false};
    m_items << item;
    return item.uri;
}

QPair<QString, QString> FakeSmugMug::issueAccessToken()
{
    std::lock_guard lock(m_mutex);
    const QString token = QStringLiteral("at%1").arg(m_next++);
    const QString secret = QStringLiteral("ats%1").arg(m_next++);
    m_accessTokens.insert(token, secret);
    return {token, secret};
}

void FakeSmugMug::rejectTokens()
{
    std::lock_guard lock(m_mutex);
    m_accessTokens.clear();
}

void FakeSmugMug::setFault(Endpoint endpoint, Fault fault, int spared)
{
    std::lock_guard lock(m_mutex);
    m_faults[endpoint] = fault;
    m_spared[endpoint] = spared;
}

void FakeSmugMug::setReplyText(Endpoint endpoint, const QByteArray& body, int code)
{
    std::lock_guard lock(m_mutex);
    if (body.isEmpty())
        m_fixed.erase(endpoint);
    else
        m_fixed[endpoint] = {body, code};
}

QList<FakeSmugMug::Item> FakeSmugMug::items() const
{
    std::lock_guard lock(m_mutex);
    return m_items;
}

QList<FakeSmugMug::Upload> FakeSmugMug::uploads() const
{
    std::lock_guard lock(m_mutex);
    return m_uploads;
}

QList<FakeSmugMug::Creation> FakeSmugMug::creations() const
{
    std::lock_guard lock(m_mutex);
    return m_creations;
}

int FakeSmugMug::requestCount(Endpoint endpoint) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_counts.find(endpoint);
    return found == m_counts.end() ? 0 : found->second;
}

int FakeSmugMug::verifiedSignatures() const
{
    std::lock_guard lock(m_mutex);
    return m_verified;
}

QString FakeSmugMug::lastParameter(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    return m_lastParameters.value(name);
}

QStringList FakeSmugMug::violations() const
{
    std::lock_guard lock(m_mutex);
    return m_violations;
}

Reply FakeSmugMug::answer(Endpoint endpoint, const Request& request)
{
    Fault fault = Fault::None;
    {
        std::lock_guard lock(m_mutex);
        ++m_counts[endpoint];
        const auto found = m_faults.find(endpoint);
        if (int& spared = m_spared[endpoint]; spared > 0)
            --spared;
        else if (found != m_faults.end())
            fault = found->second;
        const auto fixed = m_fixed.find(endpoint);
        if (fixed != m_fixed.end() && fault == Fault::None)
            return jsonReply(fixed->second.first, fixed->second.second);
    }
    const QByteArray good = json(QJsonObject{{"Code", 200}, {"Message", "Ok"}, {"Response", QJsonObject{}}});
    switch (fault) {
    case Fault::Drop:
        return Reply::drop();
    case Fault::Lost:
    case Fault::Slow:
        break; // answered below, then its reply is dropped or held
    case Fault::Stall:
        return Reply::neverAnswer();
    case Fault::Garbage:
        return Reply::garbage();
    case Fault::CutMidBody:
        return Reply::cutMidBody(good);
    case Fault::Empty:
        return Reply::text(QByteArray());
    case Fault::NotJson:
        return Reply::text("<html><body><h1>502 Bad Gateway</h1></body></html>", 502);
    case Fault::Unauthorised:
        return status(401, "oauth_problem=token_rejected");
    case Fault::TooMany:
        return status(429, "Too Many Requests");
    case Fault::ServerError:
        return Reply::text("<html><body><h1>500 Internal Server Error</h1></body></html>", 500);
    case Fault::Garbled:
        return Reply::text("{\"Code\":200,\"Mess\x01\x02age");
    case Fault::NotFound:
        return status(404, "Not Found");
    case Fault::NoMessage:
        return jsonReply(json(QJsonObject{{"Code", 200}, {"Response", QJsonObject{}}}));
    case Fault::NoResponse:
        return jsonReply(json(QJsonObject{{"Code", 200}, {"Message", "Ok"}}));
    case Fault::Error:
        return jsonReply(json(QJsonObject{{"Message", "error"}, {"error", QJsonObject{{"code", 5}, {"message", "broken"}}}}));
    case Fault::None:
        break;
    }
    std::lock_guard lock(m_mutex);
    Reply done;
    if (endpoint == Endpoint::RequestToken || endpoint == Endpoint::AccessToken)
        done = tokenLeg(endpoint, request);
    else if (endpoint == Endpoint::Upload)
        done = upload(request);
    else
        done = api(endpoint, request);
    // The work is done; only its reply never comes, or not in time.
    if (fault == Fault::Slow)
        return Reply::neverAnswer();
    return fault == Fault::Lost ? Reply::drop() : done;
}

bool FakeSmugMug::checkSignature(const QMap<QString, QString>& parameters, const QString& method, const QString& url,
                                 const QString& tokenSecret, const QString& what)
{
    QStringList pairs;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        if (it.key() != QLatin1String("oauth_signature"))
            pairs << enc(it.key()) + QLatin1Char('=') + enc(it.value());
    pairs.sort();
    const QString base = method + QLatin1Char('&') + enc(url) + QLatin1Char('&') + enc(pairs.join(QLatin1Char('&')));
    const QString key = enc(QString::fromLatin1(kConsumerSecret)) + QLatin1Char('&') + enc(tokenSecret);
    const QString expected = QString::fromLatin1(
        QMessageAuthenticationCode::hash(base.toUtf8(), key.toUtf8(), QCryptographicHash::Sha1).toBase64());
    for (const char* name : {"oauth_callback", "oauth_nonce", "oauth_timestamp"})
        m_lastParameters.insert(QLatin1String(name), parameters.value(QLatin1String(name)));
    static const QRegularExpression nonce(QStringLiteral("^[0-9a-z]{32}$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!nonce.match(parameters.value("oauth_nonce")).hasMatch())
        m_violations << what + QStringLiteral(": nonce not 32 digits and letters");
    if (!digits.match(parameters.value("oauth_timestamp")).hasMatch())
        m_violations << what + QStringLiteral(": time stamp not digits");
    if (parameters.value("oauth_consumer_key") != QLatin1String(kConsumerKey))
        m_violations << what + QStringLiteral(": wrong consumer key");
    if (parameters.value("oauth_signature_method") != QLatin1String("HMAC-SHA1")
        || parameters.value("oauth_version") != QLatin1String("1.0"))
        m_violations << what + QStringLiteral(": wrong method or version");
    if (parameters.value("oauth_signature") != expected) {
        m_violations << what + QStringLiteral(": signature does not verify");
        return false;
    }
    ++m_verified;
    return true;
}

Reply FakeSmugMug::tokenLeg(Endpoint endpoint, const Request& request)
{
    const QString url = QStringLiteral("https://") + QString::fromLatin1(request.header("Host")) + QString::fromLatin1(request.path);
    QMap<QString, QString> parameters;
    QStringList order;
    for (const QByteArray& pair : request.query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QString name = decode(pair.left(eq));
        order << name;
        parameters.insert(name, decode(pair.mid(eq + 1)));
    }
    const bool first = endpoint == Endpoint::RequestToken;
    const QString what = first ? QStringLiteral("request token") : QStringLiteral("access token");
    if (request.method != "GET")
        m_violations << what + QStringLiteral(" by ") + QString::fromLatin1(request.method);
    if (!request.header("Authorization").isEmpty())
        m_violations << what + QStringLiteral(" with an Authorization header");
    if (order != (first ? kRequestTokenOrder : kAccessTokenOrder))
        m_violations << what + QStringLiteral(" parameters out of order: ") + order.join(QLatin1Char(','));
    if (first) {
        if (!checkSignature(parameters, QStringLiteral("GET"), url, QString(), what))
            return Reply::text("oauth_problem=signature_invalid", 401);
        const QString callback = parameters.value("oauth_callback");
        if (callback != QLatin1String("oob") && m_callbackRegistered)
            m_callbackRegistered(callback);
        const QString token = QStringLiteral("rt%1").arg(m_next++);
        const QString secret = QStringLiteral("rts%1").arg(m_next++);
        m_requestTokens.insert(token, secret);
        return Reply::text(QStringLiteral("oauth_token=%1&oauth_token_secret=%2&oauth_callback_confirmed=true")
                               .arg(token, secret)
                               .toUtf8());
    }
    const QString requestToken = parameters.value("oauth_token");
    if (!m_requestTokens.contains(requestToken))
        return Reply::text("oauth_problem=token_rejected", 401);
    if (!checkSignature(parameters, QStringLiteral("GET"), url, m_requestTokens.value(requestToken), what))
        return Reply::text("oauth_problem=signature_invalid", 401);
    if (!m_codeGiven || parameters.value("oauth_verifier") != m_codeGiven())
        return Reply::text("oauth_problem=verifier_invalid", 401);
    m_requestTokens.remove(requestToken);
    const QString token = QStringLiteral("at%1").arg(m_next++);
    const QString secret = QStringLiteral("ats%1").arg(m_next++);
    m_accessTokens.insert(token, secret);
    return Reply::text(QStringLiteral("oauth_token=%1&oauth_token_secret=%2&user=x").arg(token, secret).toUtf8());
}

bool FakeSmugMug::checkHeader(const Request& request, const QString& url, const QString& method)
{
    static const QRegularExpression form(QStringLiteral(
        "^OAuth oauth_consumer_key=\"([^\"]*)\",oauth_nonce=\"([^\"]*)\",oauth_signature_method=\"([^\"]*)\","
        "oauth_timestamp=\"([^\"]*)\",oauth_token=\"([^\"]*)\",oauth_version=\"([^\"]*)\",oauth_signature=\"([^\"]*)\"$"));
    const QString what = method + QLatin1Char(' ') + QString::fromLatin1(request.path);
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(request.header("Authorization")));
    if (!m.hasMatch()) {
        m_violations << what + QStringLiteral(": Authorization not in the expected form");
        return false;
    }
    const char* names[] = {"oauth_consumer_key", "oauth_nonce", "oauth_signature_method", "oauth_timestamp",
                           "oauth_token", "oauth_version", "oauth_signature"};
    QMap<QString, QString> parameters;
    for (int i = 0; i < 7; ++i)
        parameters.insert(QLatin1String(names[i]), decode(m.captured(i + 1).toLatin1()));
    const QString token = parameters.value("oauth_token");
    if (!m_accessTokens.contains(token))
        return false;
    return checkSignature(parameters, method, url, m_accessTokens.value(token), what);
}

Reply FakeSmugMug::api(Endpoint endpoint, const Request& request)
{
    const QString url = QStringLiteral("https://") + QString::fromLatin1(request.header("Host")) + QString::fromLatin1(request.path);
    if (request.header("Accept") != "application/json")
        m_violations << QString::fromLatin1(request.path) + QStringLiteral(" without Accept: application/json");
    if (!checkHeader(request, url, QString::fromLatin1(request.method)))
        return status(401, "oauth_problem=token_rejected");
    const QString root = QStringLiteral("/api/v2/folder/user/") + enc(m_nickname);
    const auto toJson = [&](const Item& item) {
        QJsonObject o{{"Name", item.name}, {"Uri", item.uri}, {"WebUri", QStringLiteral("https://") + QString::fromLatin1(request.header("Host")) + QStringLiteral("/web") + item.uri}};
        o.insert(item.folder ? "UrlName" : "NiceName", item.urlName);
        if (!item.description.isEmpty())
            o.insert("Description", item.description);
        return o;
    };
    const auto isFolder = [&](const QString& uri) {
        if (uri == root)
            return true;
        for (const Item& item : m_items)
            if (item.folder && item.uri == uri)
                return true;
        return false;
    };
    if (endpoint == Endpoint::AuthUser)
        return jsonReply(json(QJsonObject{{"Code", 200},
                                          {"Message", "Ok"},
                                          {"Response", QJsonObject{{"User", QJsonObject{{"NickName", m_nickname}}}}}}));
    const bool folders = endpoint == Endpoint::Folders || endpoint == Endpoint::CreateFolder;
    const QString parent = QString::fromLatin1(request.path.chopped(folders ? 8 : 7));
    if (!isFolder(parent))
        return status(404, "Not Found");
    if (endpoint == Endpoint::Folders || endpoint == Endpoint::Albums) {
        QJsonArray list;
        for (const Item& item : m_items)
            if (item.parentUri == parent && item.folder == folders)
                list.append(toJson(item));
        QJsonObject response{{"Uri", parent + (folders ? "!folders" : "!albums")}};
        if (!list.isEmpty())
            response.insert(folders ? "Folder" : "Album", list);
        return jsonReply(json(QJsonObject{{"Code", 200}, {"Message", "Ok"}, {"Response", response}}));
    }
    m_creations << Creation{QString::fromLatin1(request.path), request.body};
    if (!request.header("Content-Type").startsWith("application/json"))
        m_violations << QStringLiteral("creation without a JSON content type");
    static const QRegularExpression keys(QStringLiteral("\"(Name|AutoRename|UrlName|NiceName|Description)\":"));
    QStringList order;
    for (auto it = keys.globalMatch(QString::fromUtf8(request.body)); it.hasNext();)
        order << it.next().captured(1);
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString urlKey = folders ? QStringLiteral("UrlName") : QStringLiteral("NiceName");
    QStringList expected{"Name", "AutoRename", urlKey};
    if (body.contains("Description"))
        expected << "Description";
    if (order != expected || body.value("AutoRename") != QJsonValue(true))
        m_violations << QStringLiteral("creation body members: ") + order.join(QLatin1Char(','));
    const QString name = body.value("Name").toString();
    if (name.isEmpty())
        return status(400, "A name is required");
    Item item;
    item.parentUri = parent;
    item.name = name;
    item.urlName = body.value(urlKey).toString();
    item.description = body.value("Description").toString();
    item.folder = folders;
    item.uri = folders ? parent + QLatin1Char('/') + enc(item.urlName) : QStringLiteral("/api/v2/album/a%1").arg(m_next++);
    m_items << item;
    return jsonReply(json(QJsonObject{{"Code", 201},
                                      {"Message", "Created"},
                                      {"Response", QJsonObject{{folders ? "Folder" : "Album", toJson(item)}}}}),
                     201);
}

Reply FakeSmugMug::upload(const Request& request)
{
    const QString url = QStringLiteral("https://") + QString::fromLatin1(request.header("Host")) + QStringLiteral("/");
    Upload up;
    up.headerLines = request.headerLines;
    up.albumUri = QString::fromUtf8(request.header("X-Smug-AlbumUri"));
    for (const FakeHttpServer::FormPart& part : request.parts) {
        up.partNames << part.name;
        if (part.name == "file") {
            up.fileName = part.fileName;
            up.digest = part.data;
        }
    }
    // The four lines in their order, each without a space after the colon.
    QList<QByteArray> ours;
    for (const QByteArray& line : request.headerLines)
        if (line.startsWith("Authorization") || line.startsWith("X-Smug"))
            ours << line.left(line.indexOf(':') + 1) + (line.mid(line.indexOf(':') + 1).startsWith(' ') ? " " : "");
    if (ours != QList<QByteArray>{"Authorization:", "X-Smug-ResponseType:", "X-Smug-Version:", "X-Smug-AlbumUri:"})
        m_violations << QStringLiteral("upload header lines not as required");
    if (!request.headerLines.contains("X-Smug-ResponseType:JSON") || !request.headerLines.contains("X-Smug-Version:v2"))
        m_violations << QStringLiteral("upload header values not as required");
    if (up.partNames != QList<QByteArray>{"file"})
        m_violations << QStringLiteral("upload parts: ") + QString::fromLatin1(up.partNames.join(','));
    if (!checkHeader(request, url, QStringLiteral("POST")))
        return jsonReply(json(QJsonObject{{"stat", "fail"}, {"code", 35}, {"message", "Invalid signature"}}), 401);
    bool known = false;
    for (const Item& item : m_items)
        known = known || (!item.folder && item.uri == up.albumUri);
    if (!known)
        return jsonReply(json(QJsonObject{{"stat", "fail"}, {"code", 4}, {"message", "Invalid album"}}));
    m_uploads << up;
    return jsonReply(json(QJsonObject{{"stat", "ok"},
                                      {"method", "smugmug.images.upload"},
                                      {"Image", QJsonObject{{"ImageUri", QStringLiteral("/api/v2/image/i%1").arg(m_next++)}}}}));
}
