#include "support/FakeZenfolio.h"

#include "support/MultipartDigest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

using Reply = FakeHttpServer::Reply;
using Request = FakeHttpServer::Request;

namespace {

// Ids travel as "#ID#<digits>" strings inside Qt's JSON and are written as
// bare numbers at the end, so no id passes through a double.
QString idMark(qint64 id)
{
    return QStringLiteral("#ID#%1").arg(id);
}

QByteArray numbersWritten(const QByteArray& text)
{
    static const QRegularExpression mark(QStringLiteral("\"#ID#(-?\\d+)\""));
    return QString::fromUtf8(text).replace(mark, QStringLiteral("\\1")).toUtf8();
}

QByteArray result(const QJsonValue& value)
{
    return numbersWritten(
        QJsonDocument(QJsonObject{{"result", value}, {"error", QJsonValue::Null}, {"id", 1}}).toJson(QJsonDocument::Compact));
}

QByteArray error(const QString& code, const QString& message)
{
    return QJsonDocument(QJsonObject{{"result", QJsonValue::Null},
                                     {"error", QJsonObject{{"code", code}, {"message", message}}},
                                     {"id", 1}})
        .toJson(QJsonDocument::Compact);
}

Reply jsonReply(const QByteArray& body, int status = 200)
{
    Reply r = Reply::text(body, status);
    r.headers = {{"Content-Type", "application/json"}};
    return r;
}

} // namespace

FakeZenfolio::FakeZenfolio(FakeHttpServer& http)
    : m_http(http)
{
    m_items << Item{kRootId, 0, m_login, QString(), true};
    m_http.setBodyDigest(kUploadPath, [](const Request& head) -> std::unique_ptr<FakeHttpServer::BodyDigest> {
        if (!head.header("Content-Type").startsWith("multipart/form-data"))
            return nullptr;
        return std::make_unique<MultipartDigest>(head.header("Content-Type"));
    });
}

bool FakeZenfolio::route(const Request& request, Reply& reply)
{
    if (request.path == kPath) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString method = body.value("method").toString();
        Endpoint endpoint = Endpoint::Authenticate;
        if (method == QLatin1String("LoadGroupHierarchy"))
            endpoint = Endpoint::LoadGroupHierarchy;
        else if (method == QLatin1String("CreateGroup"))
            endpoint = Endpoint::CreateGroup;
        else if (method == QLatin1String("CreatePhotoSet"))
            endpoint = Endpoint::CreatePhotoSet;
        reply = answer(endpoint, request);
        return true;
    }
    if (request.path.startsWith(kUploadPath)) {
        reply = answer(Endpoint::Upload, request);
        return true;
    }
    return false;
}

void FakeZenfolio::setAccount(const QString& login, const QString& password)
{
    std::lock_guard lock(m_mutex);
    m_login = login;
    m_password = password;
    m_items[0].title = login;
}

qint64 FakeZenfolio::addGroup(qint64 parent, const QString& title)
{
    std::lock_guard lock(m_mutex);
    m_items << Item{m_next, parent ? parent : kRootId, title, QString(), true};
    return m_next++;
}

qint64 FakeZenfolio::addPhotoSet(qint64 parent, const QString& title)
{
    std::lock_guard lock(m_mutex);
    m_items << Item{m_next, parent ? parent : kRootId, title, QString(), false};
    return m_next++;
}

void FakeZenfolio::expireTokens()
{
    std::lock_guard lock(m_mutex);
    m_tokens.clear();
}

QString FakeZenfolio::lastToken() const
{
    std::lock_guard lock(m_mutex);
    return m_lastToken;
}

void FakeZenfolio::setFault(Endpoint endpoint, Fault fault, int spared)
{
    std::lock_guard lock(m_mutex);
    m_faults[endpoint] = fault;
    m_spared[endpoint] = spared;
}

void FakeZenfolio::setReplyText(Endpoint endpoint, const QByteArray& body, int status)
{
    std::lock_guard lock(m_mutex);
    if (body.isEmpty())
        m_fixed.erase(endpoint);
    else
        m_fixed[endpoint] = {body, status};
}

QList<FakeZenfolio::Item> FakeZenfolio::items() const
{
    std::lock_guard lock(m_mutex);
    return m_items;
}

QList<FakeZenfolio::Upload> FakeZenfolio::uploads() const
{
    std::lock_guard lock(m_mutex);
    return m_uploads;
}

QList<FakeZenfolio::Call> FakeZenfolio::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

int FakeZenfolio::requestCount(Endpoint endpoint) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_counts.find(endpoint);
    return found == m_counts.end() ? 0 : found->second;
}

QStringList FakeZenfolio::violations() const
{
    std::lock_guard lock(m_mutex);
    return m_violations;
}

Reply FakeZenfolio::answer(Endpoint endpoint, const Request& request)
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
        return Reply::cutMidBody(result(QJsonValue("cut")));
    case Fault::Empty:
        return Reply::text(QByteArray());
    case Fault::NotJson:
        return Reply::text("<html><body><h1>502 Bad Gateway</h1></body></html>", 502);
    case Fault::HtmlError:
        return jsonReply(error("E_UNSPECIFIED", "Something <b>went</b> wrong<br/>here"), 500);
    case Fault::Unauthorised:
        return jsonReply(error("E_NOTAUTHENTICATED", "Not authenticated"), 401);
    case Fault::TooMany:
        return Reply::text("Too many requests, slow <i>down</i>", 429);
    case Fault::ServerError:
        return Reply::text("<html><body><h1>500 Internal Server Error</h1></body></html>", 500);
    case Fault::Garbled:
        return Reply::text("{\"result\":{\"Id\x01\x02");
    case Fault::None:
        break;
    }
    std::lock_guard lock(m_mutex);
    const Reply done = endpoint == Endpoint::Upload ? upload(request) : rpc(endpoint, request);
    // The work is done; only its reply never comes, or not in time.
    if (fault == Fault::Slow)
        return Reply::neverAnswer();
    return fault == Fault::Lost ? Reply::drop() : done;
}

QJsonObject FakeZenfolio::itemObject(const Item& item, bool withElements, const QString& host) const
{
    if (!item.group)
        return QJsonObject{{"$type", "PhotoSet"},
                           {"Id", idMark(item.id)},
                           {"Title", item.title},
                           {"Caption", item.caption},
                           {"Type", "Gallery"},
                           {"UploadUrl", QStringLiteral("https://%1%2%3").arg(host, QLatin1String(kUploadPath)).arg(item.id)}};
    QJsonObject group{{"$type", "Group"},
                      {"Id", idMark(item.id)},
                      {"Title", item.title},
                      {"Caption", item.caption},
                      {"Owner", m_login},
                      {"PageUrl", QStringLiteral("https://zen.test/p%1").arg(item.id)}};
    if (withElements) {
        QJsonArray elements;
        for (const Item& child : m_items)
            if (child.parent == item.id)
                elements.append(itemObject(child, true, host));
        group.insert("Elements", elements);
    }
    return group;
}

QByteArray FakeZenfolio::hierarchy(const QString& host) const
{
    return result(itemObject(m_items.first(), true, host));
}

Reply FakeZenfolio::rpc(Endpoint endpoint, const Request& request)
{
    const QString host = QString::fromLatin1(request.header("Host"));
    const QByteArray token = request.header("X-Zenfolio-Token");
    if (request.method != "POST" || !request.header("Content-Type").startsWith("application/json"))
        m_violations << QStringLiteral("call not posted as JSON");
    if (request.header("User-Agent") != kUserAgent || request.header("X-Zenfolio-User-Agent") != kUserAgent)
        m_violations << QStringLiteral("call without the client's name");
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString method = body.value("method").toString();
    m_calls << Call{method, request.body, token};
    const QJsonArray params = body.value("params").toArray();
    if (!request.body.startsWith("{\"method\":") || body.value("id") != QJsonValue(1))
        m_violations << QStringLiteral("call body not method, params, id");

    if (endpoint == Endpoint::Authenticate) {
        if (!token.isEmpty())
            m_violations << QStringLiteral("sign-in with a token");
        if (params.size() != 2 || !params[0].isString() || !params[1].isString())
            m_violations << QStringLiteral("sign-in parameters not two texts");
        if (method != QLatin1String("AuthenticatePlain") || params[0].toString() != m_login
            || params[1].toString() != m_password)
            return jsonReply(error("E_INVALIDCREDENTIALS", "The login name or password is <b>incorrect</b>."));
        m_lastToken = QStringLiteral("zt%1").arg(m_next++);
        m_tokens.insert(m_lastToken);
        return jsonReply(result(m_lastToken));
    }
    if (!m_tokens.contains(QString::fromUtf8(token)))
        return jsonReply(error("E_NOTAUTHENTICATED", "Please sign in first"));
    if (endpoint == Endpoint::LoadGroupHierarchy) {
        if (params != QJsonArray{m_login})
            m_violations << QStringLiteral("hierarchy asked for another user");
        return jsonReply(hierarchy(host));
    }
    const bool group = endpoint == Endpoint::CreateGroup;
    static const QRegularExpression groupParams(QStringLiteral("\"params\":\\[(-?\\d+),(\\{.*\\})\\],\"id\":1\\}$"));
    static const QRegularExpression setParams(QStringLiteral("\"params\":\\[(-?\\d+),\"Gallery\",(\\{.*\\})\\],\"id\":1\\}$"));
    const QRegularExpressionMatch m = (group ? groupParams : setParams).match(QString::fromUtf8(request.body));
    if (!m.hasMatch()) {
        m_violations << QStringLiteral("creation parameters not as required: ") + QString::fromUtf8(request.body);
        return jsonReply(error("E_INVALIDPARAM", "Invalid parameters"));
    }
    bool whole = false;
    const qint64 parent = m.captured(1).toLongLong(&whole);
    static const QRegularExpression updater(QStringLiteral("^\\{\"Title\":.*,\"Caption\":.*\\}$"));
    if (!updater.match(m.captured(2)).hasMatch())
        m_violations << QStringLiteral("updater members not Title, Caption");
    const QJsonObject u = QJsonDocument::fromJson(m.captured(2).toUtf8()).object();
    bool known = false;
    for (const Item& item : m_items)
        known = known || (item.group && item.id == parent);
    if (!whole || !known)
        return jsonReply(error("E_NOSUCHOBJECT", "No such group"));
    Item item{m_next++, parent, u.value("Title").toString(), u.value("Caption").toString(), group};
    m_items << item;
    return jsonReply(result(itemObject(item, group, host)));
}

Reply FakeZenfolio::upload(const Request& request)
{
    Upload up;
    up.headerLines = request.headerLines;
    up.photoSet = request.path.mid(qsizetype(strlen(kUploadPath))).toLongLong();
    for (const FakeHttpServer::FormPart& part : request.parts) {
        up.partNames << part.name;
        if (part.name == "file") {
            up.fileName = part.fileName;
            up.digest = part.data;
        }
    }
    const QByteArray token = request.header("X-Zenfolio-Token");
    QList<QByteArray> ours;
    for (const QByteArray& line : request.headerLines)
        if (line.startsWith("User-Agent") || line.startsWith("X-Zenfolio"))
            ours << line;
    const QByteArray agent(kUserAgent);
    if (ours != QList<QByteArray>{"User-Agent: " + agent, "X-Zenfolio-Token:" + token, "X-Zenfolio-User-Agent: " + agent})
        m_violations << QStringLiteral("upload header lines not as required");
    if (up.partNames != QList<QByteArray>{"file"})
        m_violations << QStringLiteral("upload parts: ") + QString::fromLatin1(up.partNames.join(','));
    if (!m_tokens.contains(QString::fromUtf8(token)))
        return jsonReply(error("E_NOTAUTHENTICATED", "Please sign in first"), 401);
    bool known = false;
    for (const Item& item : m_items)
        known = known || (!item.group && item.id == up.photoSet);
    if (!known)
        return Reply::text("No such photo set", 404);
    m_uploads << up;
    return Reply::text(QByteArray::number(m_next++));
}
