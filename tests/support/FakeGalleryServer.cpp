#include "support/FakeGalleryServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

using Reply = FakeHttpServer::Reply;
using Request = FakeHttpServer::Request;

namespace {

QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray ok(const QJsonObject& data)
{
    return json(QJsonObject{{"status", "ok"}, {"data", data}});
}

QByteArray error(const QString& message, const QString& errorClass)
{
    return json(QJsonObject{{"status", "error"}, {"error", QJsonObject{{"message", message}, {"class", errorClass}}}});
}

QByteArray sessionRequired()
{
    return error("Session required", "SessionRequiredErr");
}

Reply jsonReply(const QByteArray& body)
{
    Reply r = Reply::text(body);
    r.headers = {{"Content-Type", "application/json"}};
    return r;
}

} // namespace

FakeGalleryServer::FakeGalleryServer()
    : m_http(FakeHttpServer::Scheme::Https)
    , m_smugMug(m_http, [this] { return issuedCode(); }, [this](const QString& url) { setSmugMugCallback(url); })
    , m_zenfolio(m_http)
    , m_shootProof(m_http, [this] { return issuedCode(); })
{
    const std::pair<const char*, Endpoint> fixed[] = {
        {"/psapi/v3/mem/authenticate", Endpoint::Authenticate},
        {"/psapi/v3/mem/collection/root/children", Endpoint::RootChildren},
        {"/psapi/v3/mem/collection/insert", Endpoint::CollectionInsert},
        {"/psapi/v3/mem/gallery/insert", Endpoint::GalleryInsert},
        {"/psapi/v3/mem/image/upload", Endpoint::Upload},
    };
    for (const auto& [path, endpoint] : fixed) {
        const Endpoint e = endpoint;
        m_http.setHandler(path, [this, e](const Request& r) { return photoShelter(e, r); });
    }
    m_http.setHandler("/services/oauth/1.0a/authorize", [this](const Request& r) { return smugMugAuthorise(r); });
    m_http.setHandler("/oauth2/authorization/new", [this](const Request& r) { return shootProofAuthorise(r); });
    // A collection's own listing: "/psapi/v3/mem/collection/<id>/children".
    m_http.setDefaultHandler([this](const Request& r) {
        if (r.path.startsWith("/psapi/v3/mem/collection/") && r.path.endsWith("/children"))
            return photoShelter(Endpoint::ChildChildren, r);
        Reply reply;
        if (m_smugMug.route(r, reply) || m_zenfolio.route(r, reply) || m_shootProof.route(r, reply))
            return reply;
        return Reply::withStatus(404, "not found");
    });
}

FakeGalleryServer::~FakeGalleryServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_lateChanged.notify_all();
    // The server's threads answer from the members declared after it, which
    // go first.
    m_http.stop();
}

QString FakeGalleryServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_http.port());
}

QStringList FakeGalleryServer::settingsLines() const
{
    return {
        QStringLiteral("FOLVANE_SETTING_PHOTOSHELTERAPIHOST=") + host(),
        QStringLiteral("FOLVANE_SETTING_PHOTOSHELTERAPIKEY=") + QString::fromLatin1(kApiKey),
        QStringLiteral("FOLVANE_SETTING_PHOTOSHELTERWEBHOST=") + host(),
        QStringLiteral("FOLVANE_SETTING_SMUGMUGAPIHOST=") + host(),
        QStringLiteral("FOLVANE_SETTING_SHOOTPROOFAUTHHOST=") + host(),
        QStringLiteral("FOLVANE_SETTING_SHOOTPROOFCLIENTID=") + QString::fromLatin1(kShootProofClientId),
        QStringLiteral("FOLVANE_SETTING_CAFILE=") + FakeHttpServer::caFile(),
        QStringLiteral("FOLVANE_SETTING_SMUGMUGUPLOADHOST=") + host(),
        QStringLiteral("FOLVANE_SETTING_SMUGMUGCONSUMERKEY=") + QString::fromLatin1(FakeSmugMug::kConsumerKey),
        QStringLiteral("FOLVANE_SETTING_SMUGMUGCONSUMERSECRET=") + QString::fromLatin1(FakeSmugMug::kConsumerSecret),
        QStringLiteral("FOLVANE_SETTING_ZENFOLIOAPIENDPOINT=https://") + host() + QLatin1String(FakeZenfolio::kPath),
        QStringLiteral("FOLVANE_SETTING_ZENFOLIOUPLOADHOSTS=") + host(),
        QStringLiteral("FOLVANE_SETTING_SHOOTPROOFAPIENDPOINT=https://") + host() + QLatin1String(FakeShootProof::kApiPath),
    };
}

void FakeGalleryServer::pointProgramHere() const
{
    for (const QString& line : settingsLines())
        qputenv(line.section(u'=', 0, 0).toLatin1().constData(), line.section(u'=', 1).toUtf8());
}

void FakeGalleryServer::addPhotoShelterAccount(const QString& email, const QString& password)
{
    std::lock_guard lock(m_mutex);
    m_passwords.insert(email, password);
}

QString FakeGalleryServer::addCollection(const QString& parent, const QString& name, const QString& description)
{
    std::lock_guard lock(m_mutex);
    const QString id = QStringLiteral("C%1").arg(m_nextId++);
    m_items << Item{id, parent, name, description, true};
    return id;
}

QString FakeGalleryServer::addGallery(const QString& parent, const QString& name, const QString& description)
{
    std::lock_guard lock(m_mutex);
    const QString id = QStringLiteral("G%1").arg(m_nextId++);
    m_items << Item{id, parent, name, description, false};
    return id;
}

void FakeGalleryServer::setFault(Endpoint endpoint, Fault fault, int spared)
{
    std::lock_guard lock(m_mutex);
    m_faults[endpoint] = fault;
    m_spared[endpoint] = spared;
}

void FakeGalleryServer::setReplyText(Endpoint endpoint, const QByteArray& body)
{
    std::lock_guard lock(m_mutex);
    if (body.isEmpty())
        m_fixed.erase(endpoint);
    else
        m_fixed[endpoint] = body;
}

void FakeGalleryServer::expireTokens()
{
    std::lock_guard lock(m_mutex);
    m_tokens.clear();
}

QString FakeGalleryServer::lastToken() const
{
    std::lock_guard lock(m_mutex);
    return m_lastToken;
}

QList<FakeGalleryServer::Item> FakeGalleryServer::items() const
{
    std::lock_guard lock(m_mutex);
    return m_items;
}

QList<FakeGalleryServer::Upload> FakeGalleryServer::uploads() const
{
    std::lock_guard lock(m_mutex);
    return m_uploads;
}

int FakeGalleryServer::requestCount(Endpoint endpoint) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_counts.find(endpoint);
    return found == m_counts.end() ? 0 : found->second;
}

QStringList FakeGalleryServer::violations() const
{
    QStringList all;
    {
        std::lock_guard lock(m_mutex);
        all = m_violations;
    }
    return all + m_smugMug.violations() + m_zenfolio.violations() + m_shootProof.violations();
}

void FakeGalleryServer::setApproval(Approval approval)
{
    std::lock_guard lock(m_mutex);
    m_approval = approval;
}

void FakeGalleryServer::setSmugMugCallback(const QString& url)
{
    std::lock_guard lock(m_mutex);
    m_smugMugCallback = url;
}

void FakeGalleryServer::releaseLate()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_lateReleases;
    }
    m_lateChanged.notify_all();
}

int FakeGalleryServer::lateRepliesHeld() const
{
    std::lock_guard lock(m_mutex);
    return m_lateHeld;
}

QString FakeGalleryServer::issuedCode() const
{
    std::lock_guard lock(m_mutex);
    return m_issuedCode;
}

QByteArray FakeGalleryServer::lastAuthorisationQuery() const
{
    std::lock_guard lock(m_mutex);
    return m_lastAuthorisationQuery;
}

// ---- PhotoShelter ----

bool FakeGalleryServer::checkHeaders(const Request& request)
{
    if (request.header("X-PS-Api-Key") != kApiKey)
        m_violations << QStringLiteral("%1 without the API key").arg(QString::fromLatin1(request.path));
    return m_tokens.contains(QString::fromUtf8(request.header("X-PS-Auth-Token")));
}

Reply FakeGalleryServer::photoShelter(Endpoint endpoint, const Request& request)
{
    Fault fault = Fault::None;
    {
        std::lock_guard lock(m_mutex);
        ++m_counts[endpoint];
        if (request.method != "POST")
            m_violations << QStringLiteral("%1 by %2").arg(QString::fromLatin1(request.path), QString::fromLatin1(request.method));
        const auto found = m_faults.find(endpoint);
        if (int& spared = m_spared[endpoint]; spared > 0 && found != m_faults.end()) {
            --spared;
        } else if (found != m_faults.end()) {
            fault = found->second;
            if (fault == Fault::SessionRequiredOnce)
                m_faults.erase(found);
        }
        const auto fixed = m_fixed.find(endpoint);
        if (fixed != m_fixed.end() && fault == Fault::None)
            return jsonReply(fixed->second);
    }
    switch (fault) {
    case Fault::Empty:
        return Reply::text(QByteArray());
    case Fault::NotJson:
        return Reply::text("<html><body><h1>502 Bad Gateway</h1></body></html>", 502);
    case Fault::Stall:
        return Reply::neverAnswer();
    case Fault::SessionRequiredOnce:
    case Fault::SessionRequired:
        return jsonReply(sessionRequired());
    case Fault::Refused:
        return jsonReply(error("Not <b>allowed</b> here", "RefusedErr"));
    case Fault::TooMany:
        return Reply::text("Too many requests, slow <i>down</i>", 429);
    case Fault::ServerError:
        return Reply::text("<html><body><h1>500 Internal Server Error</h1></body></html>", 500);
    case Fault::Garbled:
        return Reply::text("{\"status\":\"ok\",\"da\x01\x02ta");
    case Fault::Lost:
    case Fault::Slow:
    case Fault::Late:
    case Fault::None:
        break;
    }
    std::unique_lock lock(m_mutex);
    const Reply done = jsonReply(answer(endpoint, request));
    if (fault == Fault::Late) {
        // Done, and the reply still on its way.
        ++m_lateHeld;
        const int heldAt = m_lateReleases;
        m_lateChanged.wait_for(lock, std::chrono::milliseconds(kLateHoldMs),
                               [&] { return m_stopping || m_lateReleases > heldAt; });
        return done;
    }
    // The work is done; only its reply never comes, or not in time.
    if (fault == Fault::Slow)
        return Reply::neverAnswer();
    return fault == Fault::Lost ? Reply::drop() : done;
}

QByteArray FakeGalleryServer::children(const QString& parent, bool namedFields) const
{
    QJsonArray collections;
    QJsonArray galleries;
    for (const Item& item : m_items) {
        if (item.parent != parent)
            continue;
        QJsonObject o{{"name", item.name}, {"description", item.description}};
        o.insert(item.collection ? "collection_id" : "gallery_id", item.id);
        if (!namedFields)
            o.insert("mode", "private"); // the service's default members include more
        (item.collection ? collections : galleries).append(o);
    }
    return ok(QJsonObject{{"Children", QJsonObject{{"Collection", collections}, {"Gallery", galleries}}}});
}

QByteArray FakeGalleryServer::answer(Endpoint endpoint, const Request& request)
{
    if (endpoint == Endpoint::Authenticate) {
        if (request.fieldNames() != QList<QByteArray>{"api_key", "email", "password", "mode"})
            m_violations << QStringLiteral("sign-in fields out of order");
        if (!request.header("X-PS-Api-Key").isEmpty() || !request.header("X-PS-Auth-Token").isEmpty())
            m_violations << QStringLiteral("sign-in with headers");
        if (request.field("api_key") != kApiKey)
            return error("Invalid API key", "ApiKeyErr");
        const QString email = QString::fromUtf8(request.field("email"));
        if (!m_passwords.contains(email) || m_passwords.value(email) != QString::fromUtf8(request.field("password"))
            || request.field("mode") != "token")
            return error("Your <b>password</b> is incorrect.", "AuthInvalidPasswordErr");
        m_lastToken = QStringLiteral("tok%1").arg(m_nextId++);
        m_tokens.insert(m_lastToken);
        return ok(QJsonObject{{"token", m_lastToken}});
    }
    if (!checkHeaders(request))
        return sessionRequired();
    switch (endpoint) {
    case Endpoint::RootChildren:
        return children(QString(), false);
    case Endpoint::ChildChildren: {
        const QString id = QUrl::fromPercentEncoding(request.path.mid(QByteArray("/psapi/v3/mem/collection/").size()).chopped(
            QByteArray("/children").size()));
        if (request.field("fields") != "collection_id,gallery_id,name,description")
            m_violations << QStringLiteral("child listing without its fields");
        for (const Item& item : m_items)
            if (item.collection && item.id == id)
                return children(id, true);
        return error("Collection not found", "NotFoundErr");
    }
    case Endpoint::CollectionInsert:
    case Endpoint::GalleryInsert: {
        if (request.fieldNames() != QList<QByteArray>{"parent", "name", "description"})
            m_violations << QStringLiteral("creation fields out of order");
        const QString parent = QString::fromUtf8(request.field("parent"));
        const QString name = QString::fromUtf8(request.field("name"));
        if (name.isEmpty())
            return error("A name is required", "ValidationErr");
        const bool collection = endpoint == Endpoint::CollectionInsert;
        const QString id = QStringLiteral("%1%2").arg(collection ? "C" : "G").arg(m_nextId++);
        m_items << Item{id, parent, name, QString::fromUtf8(request.field("description")), collection};
        return ok(QJsonObject{{collection ? "collection_id" : "gallery_id", id}});
    }
    case Endpoint::Upload: {
        Upload upload;
        upload.headerLines = request.headerLines;
        for (const FakeHttpServer::FormPart& part : request.parts) {
            upload.partNames << part.name;
            if (part.name == "file") {
                upload.fileName = part.fileName;
                upload.data = part.data;
            } else if (part.name == "gallery_id") {
                upload.galleryId = QString::fromUtf8(part.data);
            }
        }
        if (upload.partNames != QList<QByteArray>{"file", "gallery_id"})
            m_violations << QStringLiteral("upload parts out of order");
        bool known = false;
        for (const Item& item : m_items)
            known = known || (!item.collection && item.id == upload.galleryId);
        if (!known)
            return error("Gallery not found", "NotFoundErr");
        m_uploads << upload;
        return ok(QJsonObject{{"image_id", QStringLiteral("I%1").arg(m_nextId++)}});
    }
    case Endpoint::Authenticate:
        break;
    }
    return error("Unknown call", "UnknownErr");
}

// ---- authorisation pages ----

Reply FakeGalleryServer::approve(const QString& backTo, const QString& stateName, const QString& state,
                                 const QString& codeName, bool oauth1)
{
    m_issuedCode = QStringLiteral("%1").arg(100000 + m_nextId++ * 7919 % 900000);
    if (m_approval == Approval::ShowCode || backTo.isEmpty() || backTo == QLatin1String("self") || backTo == QLatin1String("oob"))
        return Reply::text("<html><body><p>Your code: <b>" + m_issuedCode.toUtf8() + "</b></p></body></html>");
    QUrlQuery query;
    switch (m_approval) {
    case Approval::Redirect:
        query.addQueryItem(stateName, state);
        query.addQueryItem(codeName, m_issuedCode);
        break;
    case Approval::WrongState:
        query.addQueryItem(stateName, state + QStringLiteral("x"));
        query.addQueryItem(codeName, m_issuedCode);
        break;
    case Approval::Denied:
        query.addQueryItem(stateName, state);
        query.addQueryItem(oauth1 ? QStringLiteral("oauth_problem") : QStringLiteral("error"),
                           oauth1 ? QStringLiteral("user_refused") : QStringLiteral("access_denied"));
        break;
    case Approval::NoCode:
        query.addQueryItem(stateName, state);
        break;
    case Approval::ShowCode:
        break;
    }
    QUrl url(backTo);
    url.setQuery(query);
    return Reply::redirect(url.toEncoded());
}

Reply FakeGalleryServer::smugMugAuthorise(const Request& request)
{
    std::lock_guard lock(m_mutex);
    const QUrlQuery query{QString::fromLatin1(request.query)};
    return approve(m_smugMugCallback, QStringLiteral("oauth_token"), query.queryItemValue("oauth_token"),
                   QStringLiteral("oauth_verifier"), true);
}

Reply FakeGalleryServer::shootProofAuthorise(const Request& request)
{
    std::lock_guard lock(m_mutex);
    m_lastAuthorisationQuery = request.query;
    const QUrlQuery query{QString::fromLatin1(request.query)};
    if (query.queryItemValue("client_id") != QLatin1String(kShootProofClientId))
        return Reply::text("unknown client", 400);
    return approve(query.queryItemValue("redirect_uri", QUrl::FullyDecoded), QStringLiteral("state"),
                   query.queryItemValue("state", QUrl::FullyDecoded), QStringLiteral("code"), false);
}
