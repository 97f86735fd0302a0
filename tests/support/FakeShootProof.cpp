#include "support/FakeShootProof.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using Reply = FakeHttpServer::Reply;
using Request = FakeHttpServer::Request;
using Fields = QList<QPair<QByteArray, QByteArray>>;

namespace {

Reply json(const QJsonObject& object, int status = 200)
{
    Reply r = Reply::text(QJsonDocument(object).toJson(QJsonDocument::Compact), status);
    r.headers = {{"Content-Type", "application/json"}};
    return r;
}

Reply ok(QJsonObject members)
{
    members.insert("stat", "ok");
    return json(members);
}

Reply fail(const QString& code, const QString& message, int status = 200)
{
    return json(QJsonObject{{"stat", "fail"}, {"code", code}, {"message", message}}, status);
}

QList<QByteArray> names(const Fields& fields)
{
    QList<QByteArray> list;
    for (const auto& f : fields)
        list << f.first;
    return list;
}

QByteArray boundaryOf(const QByteArray& contentType)
{
    const qsizetype at = contentType.toLower().indexOf("boundary=");
    if (at < 0)
        return QByteArray();
    QByteArray b = contentType.mid(at + 9);
    const qsizetype end = b.indexOf(';');
    if (end >= 0)
        b.truncate(end);
    b = b.trimmed();
    if (b.startsWith('"') && b.endsWith('"') && b.size() >= 2)
        b = b.mid(1, b.size() - 2);
    return b;
}

// The body of an API post with its first part's data, when that part is a
// file, replaced by "<bytes> <sha256 hex>" as it streams past; every other
// part is kept as sent. So the photo is checked without being held.
class FirstFileDigest : public FakeHttpServer::BodyDigest {
public:
    explicit FirstFileDigest(const QByteArray& contentType)
        : m_delimiter("\r\n--" + boundaryOf(contentType))
    {
    }
    void feed(const QByteArray& piece) override
    {
        QByteArray data = piece;
        if (m_state == State::Head) {
            m_head += data;
            const qsizetype end = m_head.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            data = m_head.mid(end + 4);
            m_head.truncate(end + 4);
            m_state = m_head.contains("filename=") ? State::File : State::Rest;
        }
        if (m_state == State::Rest) {
            m_rest += data;
            return;
        }
        m_hold += data;
        const qsizetype found = m_hold.indexOf(m_delimiter);
        if (found >= 0) {
            take(found);
            m_rest = m_hold;
            m_hold.clear();
            m_state = State::Rest;
            return;
        }
        // Whatever cannot be the start of the delimiter is the photo's.
        if (m_hold.size() >= m_delimiter.size())
            take(m_hold.size() - m_delimiter.size() + 1);
    }
    QByteArray finish() override
    {
        if (m_state == State::File) {
            m_rest = m_hold;
            m_hold.clear();
        }
        if (m_state == State::Head)
            return m_head;
        const QByteArray data =
            m_state == State::Rest && !m_head.contains("filename=") ? QByteArray() : QByteArray::number(m_size) + ' ' + m_hash.result().toHex();
        return m_head + data + m_rest;
    }

private:
    enum class State { Head, File, Rest };
    void take(qsizetype count)
    {
        m_hash.addData(QByteArrayView(m_hold.constData(), count));
        m_size += count;
        m_hold.remove(0, count);
    }
    QByteArray m_delimiter;
    State m_state = State::Head;
    QByteArray m_head;
    QByteArray m_hold;
    QByteArray m_rest;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_size = 0;
};

} // namespace

FakeShootProof::FakeShootProof(FakeHttpServer& http, std::function<QString()> codeGiven)
    : m_http(http)
    , m_codeGiven(std::move(codeGiven))
{
    m_http.setBodyDigest(kApiPath, [](const Request& head) -> std::unique_ptr<FakeHttpServer::BodyDigest> {
        if (!head.header("Content-Type").startsWith("multipart/form-data"))
            return nullptr;
        return std::make_unique<FirstFileDigest>(head.header("Content-Type"));
    });
}

bool FakeShootProof::route(const Request& request, Reply& reply)
{
    if (request.path == kTokenPath) {
        reply = answer(Endpoint::Token, request);
        return true;
    }
    if (request.path != kApiPath)
        return false;
    Endpoint endpoint = Endpoint::EventList;
    const QByteArray method = request.field("method");
    if (!request.fileParts().isEmpty())
        endpoint = Endpoint::Upload;
    else if (method == "sp.album.get_list")
        endpoint = Endpoint::AlbumList;
    else if (method == "sp.event.create")
        endpoint = Endpoint::EventCreate;
    else if (method == "sp.album.create")
        endpoint = Endpoint::AlbumCreate;
    reply = answer(endpoint, request);
    return true;
}

qint64 FakeShootProof::addEvent(const QString& name)
{
    std::lock_guard lock(m_mutex);
    m_events << Event{m_next, name};
    return m_next++;
}

qint64 FakeShootProof::addAlbum(qint64 event, const QString& name)
{
    std::lock_guard lock(m_mutex);
    m_albums << Album{m_next, event, name};
    return m_next++;
}

void FakeShootProof::setLifetime(qint64 seconds)
{
    std::lock_guard lock(m_mutex);
    m_lifetime = seconds;
}

void FakeShootProof::expireTokens()
{
    std::lock_guard lock(m_mutex);
    m_accessTokens.clear();
}

QString FakeShootProof::lastAccessToken() const
{
    std::lock_guard lock(m_mutex);
    return m_lastAccess;
}

QString FakeShootProof::lastRefreshToken() const
{
    std::lock_guard lock(m_mutex);
    return m_lastRefresh;
}

void FakeShootProof::setFault(Endpoint endpoint, Fault fault, int spared)
{
    std::lock_guard lock(m_mutex);
    m_faults[endpoint] = fault;
    m_spared[endpoint] = spared;
}

void FakeShootProof::setRetryAfter(int seconds)
{
    std::lock_guard lock(m_mutex);
    m_retryAfter = seconds;
}

QList<FakeShootProof::Event> FakeShootProof::events() const
{
    std::lock_guard lock(m_mutex);
    return m_events;
}

QList<FakeShootProof::Album> FakeShootProof::albums() const
{
    std::lock_guard lock(m_mutex);
    return m_albums;
}

QList<FakeShootProof::Upload> FakeShootProof::uploads() const
{
    std::lock_guard lock(m_mutex);
    return m_uploads;
}

QList<FakeShootProof::Call> FakeShootProof::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

int FakeShootProof::requestCount(Endpoint endpoint) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_counts.find(endpoint);
    return found == m_counts.end() ? 0 : found->second;
}

QStringList FakeShootProof::violations() const
{
    std::lock_guard lock(m_mutex);
    return m_violations;
}

QString FakeShootProof::host(const Request& request) const
{
    return QString::fromLatin1(request.header("Host"));
}

Reply FakeShootProof::answer(Endpoint endpoint, const Request& request)
{
    std::lock_guard lock(m_mutex);
    ++m_counts[endpoint];
    m_calls << Call{endpoint, request.fields};
    if (request.method != "POST" || !request.header("Content-Type").startsWith("multipart/form-data"))
        m_violations << QStringLiteral("not a multipart form post");
    Fault fault = Fault::None;
    if (int& spared = m_spared[endpoint]; spared > 0)
        --spared;
    else if (const auto found = m_faults.find(endpoint); found != m_faults.end())
        fault = found->second;
    switch (fault) {
    case Fault::Empty:
        return Reply::text(QByteArray());
    case Fault::NotJson:
        return Reply::text("<html><body><h1>502 Bad Gateway</h1></body></html>", 502);
    case Fault::Html:
        return Reply::text("<html><body><h1>ShootProof</h1><p>We are down for maintenance.</p></body></html>");
    case Fault::Stall:
        return Reply::neverAnswer();
    case Fault::Unauthorised:
        return fail("invalid_token", "The access token is not valid", 401);
    case Fault::TooMany: {
        Reply r = Reply::text("Too many requests, slow <i>down</i>", 429);
        if (m_retryAfter >= 0)
            r.headers = {{"Retry-After", QByteArray::number(m_retryAfter)}};
        return r;
    }
    case Fault::ServerError:
        return Reply::text("<html><body><h1>500 Internal Server Error</h1></body></html>", 500);
    case Fault::Garbled:
        return Reply::text("{\"stat\":\"ok\",\"ev\x01\x02ents");
    case Fault::InvalidToken:
        return fail("invalid_token", "The access token is not valid");
    case Fault::OtherFail:
        return fail("server_error", "Something <b>went</b> wrong");
    case Fault::OtherStat:
        return json(QJsonObject{{"stat", "maintenance"}});
    case Fault::Lost:
    case Fault::Slow:
        // The work is done; only its reply never comes, or not in time.
        if (endpoint == Endpoint::Token)
            token(request);
        else
            api(endpoint, request);
        return fault == Fault::Slow ? Reply::neverAnswer() : Reply::drop();
    case Fault::NoAccessToken:
    case Fault::NoRefreshToken:
    case Fault::None:
        break;
    }
    if (endpoint == Endpoint::Token) {
        if (fault == Fault::NoAccessToken || fault == Fault::NoRefreshToken) {
            const Reply reply = token(request);
            if (!reply.body.contains("\"ok\""))
                return reply;
            return grant(fault != Fault::NoRefreshToken, fault != Fault::NoAccessToken);
        }
        return token(request);
    }
    return api(endpoint, request);
}

Reply FakeShootProof::grant(bool withRefresh, bool withAccess)
{
    QJsonObject members{{"token_type", "bearer"}, {"expires_in", m_lifetime}};
    if (withAccess) {
        m_lastAccess = QStringLiteral("spat%1").arg(m_next++);
        m_accessTokens.insert(m_lastAccess);
        members.insert("access_token", m_lastAccess);
    }
    if (withRefresh) {
        m_lastRefresh = QStringLiteral("sprt%1").arg(m_next++);
        m_refreshTokens.insert(m_lastRefresh);
        members.insert("refresh_token", m_lastRefresh);
    }
    return ok(members);
}

Reply FakeShootProof::token(const Request& request)
{
    const Fields& f = request.fields;
    const QByteArray grantType = request.field("grant_type");
    const QByteArray scope = "sp.event.get_list sp.event.create sp.album.get_list sp.album.create sp.photo.upload "
                             "sp.auth.deauthorize";
    if (request.field("scope") != scope)
        m_violations << QStringLiteral("token request without the scopes");
    if (grantType == "authorization_code") {
        QList<QByteArray> expected{"client_id", "grant_type", "redirect_uri", "code", "scope"};
        if (request.hasField("code_verifier"))
            expected << "code_verifier";
        if (names(f) != expected)
            m_violations << QStringLiteral("code exchange parts: ") + QString::fromLatin1(names(f).join(','));
        if (request.field("client_id") != kClientId)
            m_violations << QStringLiteral("code exchange with another client id");
        const QString code = m_codeGiven ? m_codeGiven() : QString();
        if (code.isEmpty() || request.field("code") != code.toUtf8())
            return fail("invalid_grant", "The code is not valid");
        return grant(true, true);
    }
    if (grantType == "refresh_token") {
        if (names(f) != QList<QByteArray>{"grant_type", "refresh_token", "scope"})
            m_violations << QStringLiteral("refresh parts: ") + QString::fromLatin1(names(f).join(','));
        if (!m_refreshTokens.contains(QString::fromUtf8(request.field("refresh_token"))))
            return fail("invalid_grant", "The refresh token is not valid");
        return grant(true, true);
    }
    m_violations << QStringLiteral("token request of an unknown grant");
    return fail("unsupported_grant_type", "Unknown grant");
}

Reply FakeShootProof::api(Endpoint endpoint, const Request& request)
{
    const Fields& f = request.fields;
    const QList<QByteArray> fieldNames = names(f);
    const auto expect = [&](const QList<QByteArray>& expected) {
        if (fieldNames != expected)
            m_violations << QStringLiteral("fields of ") + QString::fromLatin1(request.field("method")) + QStringLiteral(": ")
                                + QString::fromLatin1(fieldNames.join(','));
    };
    switch (endpoint) {
    case Endpoint::EventList:
        expect({"method", "access_token"});
        break;
    case Endpoint::AlbumList:
        expect({"method", "access_token", "event_id"});
        break;
    case Endpoint::EventCreate:
        expect({"method", "access_token", "event_name"});
        break;
    case Endpoint::AlbumCreate:
        expect({"method", "access_token", "event_id", "album_name"});
        break;
    default:
        break;
    }
    if (endpoint == Endpoint::EventList && request.field("method") != "sp.event.get_list")
        m_violations << QStringLiteral("unknown method ") + QString::fromLatin1(request.field("method"));
    if (!m_accessTokens.contains(QString::fromUtf8(request.field("access_token"))))
        return fail("invalid_token", "The access token is not valid", 401);

    const auto eventObject = [&](const Event& e) {
        return QJsonObject{{"id", double(e.id)},
                           {"name", e.name},
                           {"view_url", QStringLiteral("https://%1/event/%2").arg(host(request)).arg(e.id)}};
    };
    const auto knownEvent = [&](const QByteArray& id) {
        for (const Event& e : m_events)
            if (QByteArray::number(e.id) == id)
                return true;
        return false;
    };
    switch (endpoint) {
    case Endpoint::EventList: {
        QJsonArray events;
        for (const Event& e : m_events)
            events.append(eventObject(e));
        return ok(QJsonObject{{"events", events}});
    }
    case Endpoint::AlbumList: {
        if (!knownEvent(request.field("event_id")))
            return fail("not_found", "No such event");
        QJsonArray albums;
        for (const Album& a : m_albums)
            if (QByteArray::number(a.event) == request.field("event_id"))
                albums.append(QJsonObject{{"id", double(a.id)}, {"name", a.name}});
        return ok(QJsonObject{{"albums", albums}});
    }
    case Endpoint::EventCreate: {
        const Event e{m_next++, QString::fromUtf8(request.field("event_name"))};
        m_events << e;
        return ok(QJsonObject{{"event", eventObject(e)}});
    }
    case Endpoint::AlbumCreate: {
        if (!knownEvent(request.field("event_id")))
            return fail("not_found", "No such event");
        const Album a{m_next++, request.field("event_id").toLongLong(), QString::fromUtf8(request.field("album_name"))};
        m_albums << a;
        return ok(QJsonObject{{"album", QJsonObject{{"id", double(a.id)}, {"name", a.name}}}});
    }
    case Endpoint::Upload: {
        Upload up;
        for (const FakeHttpServer::FormPart& part : request.parts) {
            up.partNames << part.name;
            if (part.name == "photo") {
                up.fileName = part.fileName;
                up.digest = part.data;
            }
        }
        up.eventId = QString::fromUtf8(request.field("event_id"));
        up.albumId = QString::fromUtf8(request.field("album_id"));
        QList<QByteArray> expected{"photo", "method", "access_token", "event_id"};
        if (request.hasField("album_id"))
            expected << "album_id";
        if (up.partNames != expected)
            m_violations << QStringLiteral("upload parts: ") + QString::fromLatin1(up.partNames.join(','));
        if (request.field("method") != "sp.photo.upload")
            m_violations << QStringLiteral("upload under another method");
        if (!knownEvent(up.eventId.toUtf8()))
            return fail("not_found", "No such event");
        if (!up.albumId.isEmpty()) {
            bool found = false;
            for (const Album& a : m_albums)
                found = found || (QString::number(a.id) == up.albumId && QString::number(a.event) == up.eventId);
            if (!found)
                return fail("not_found", "No such album");
        }
        m_uploads << up;
        return ok(QJsonObject{{"photo", QJsonObject{{"id", double(m_next++)}}}});
    }
    default:
        return fail("unknown_method", "Unknown method");
    }
}
