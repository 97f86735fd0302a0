#include "support/FakeProofingServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <chrono>

namespace {

const char* const kScripts[] = {
    "/crm_scripts/galvo/galvogetall.php",           "/crm_scripts/galvo/galvogetadminid.php",
    "/crm_scripts/folvane/v2/getadminidnoPW.php",   "/crm_scripts/galvo/galvoinsertalbum.php",
    "/crm_scripts/galvo/galvoaddspread.php",        "/crm_scripts/galvo/galvoupdatespreadimage.php",
    "/crm_scripts/galvo/galvoupdatespreaddata.php", "/crm_scripts/galvo/galvodeletespread.php",
    "/crm_scripts/galvo/galvoaddVQPrevision.php",   "/crm_scripts/galvo/galvoDelAlb.php",
    "/crm_scripts/galvo/galvoEditAlbumDetails.php", "/crm_scripts/galvo/galvoForgotPWUpdatePW.php",
    "/crm_scripts/galvo/galvogetcommentsUTC.php",   "/crm_scripts/galvo/galvoinsertcomment.php",
    "/crm_scripts/galvo/galvogetapproval.php",      "/crm_scripts/galvo/galvoApproveAlbum.php",
    "/crm_scripts/galvo/galvoMarkReadComments.php", "/crm_scripts/galvo/galvogetcommentsall.php",
    "/crm_scripts/galvo/galvogetUnreadComments.php", "/crm_scripts/common/emailthebizness.php",
    "/crm_scripts/folvane/v2/softwareupdate.txt",
};

// Scripts that name no signed-in account: the sign-in itself and what a
// stranger may ask.
const QSet<QString> kOpenScripts{
    QStringLiteral("galvogetall.php"),       QStringLiteral("galvogetadminid.php"),
    QStringLiteral("getadminidnoPW.php"),    QStringLiteral("galvoForgotPWUpdatePW.php"),
    QStringLiteral("emailthebizness.php"),   QStringLiteral("softwareupdate.txt"),
};

QString text(const FakeHttpServer::Request& request, const char* name)
{
    return QString::fromUtf8(request.field(name));
}

qint64 number(const FakeHttpServer::Request& request, const char* name)
{
    return request.field(name).trimmed().toLongLong();
}

QByteArray n(qint64 value) { return QByteArray::number(value); }

QString nowUtc() { return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

bool noDate(const QString& date) { return date.isEmpty() || date == QLatin1String("0000-00-00 00:00:00"); }

QByteArray flipCase(const QByteArray& body)
{
    QByteArray out = body;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return out;
}

} // namespace

QStringList FakeProofingServer::scripts()
{
    QStringList names;
    for (const char* path : kScripts)
        names << QString::fromLatin1(path).section(u'/', -1);
    return names;
}

bool FakeProofingServer::faultNamed(const QString& word, Fault* fault)
{
    static const std::pair<const char*, Fault> kNames[] = {
        {"none", Fault::None},       {"empty", Fault::Empty},     {"timeout", Fault::TimeOut},
        {"drop", Fault::Drop},       {"garbage", Fault::Garbage}, {"endless", Fault::Endless},
        {"cut", Fault::Cut},         {"oddcase", Fault::OddCase}, {"trailingblank", Fault::TrailingBlank},
        {"500", Fault::ServerError}, {"429", Fault::TooMany},     {"late", Fault::Late},
        {"lost", Fault::Lost},       {"donesilent", Fault::DoneSilent},
    };
    for (const auto& [name, f] : kNames) {
        if (word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            if (fault)
                *fault = f;
            return true;
        }
    }
    return false;
}

FakeProofingServer::FakeProofingServer()
    : m_http(FakeHttpServer::Scheme::Https)
{
    for (const char* path : kScripts) {
        const QString script = QString::fromLatin1(path).section(u'/', -1);
        m_http.setHandler(path, [this, script](const FakeHttpServer::Request& request) {
            return handle(script, request);
        });
    }
    m_http.setReply("/login", FakeHttpServer::Reply::text(
                                  "<html><body><h1>Galvo proofing</h1><p>Client sign-in</p></body></html>"));
}

FakeProofingServer::~FakeProofingServer()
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

QString FakeProofingServer::address() const { return m_http.url(QString()); }

QStringList FakeProofingServer::settingsLines() const
{
    return {
        QStringLiteral("FOLVANE_SETTING_SERVERADDRESS=") + address(),
        QStringLiteral("FOLVANE_SETTING_PROOFINGSITEADDRESS=") + address(),
        QStringLiteral("FOLVANE_SETTING_CAFILE=") + FakeHttpServer::caFile(),
        QStringLiteral("FOLVANE_SETTING_PROOFINGCHECKERVALUE=") + QString::fromLatin1(kChecker),
        QStringLiteral("FOLVANE_SETTING_PROOFINGDELETEACCESSVALUE=") + QString::fromLatin1(kDeleteValue),
        QStringLiteral("FOLVANE_SETTING_RELAYACCESSVALUE=") + QString::fromLatin1(kRelayValue),
    };
}

void FakeProofingServer::pointProgramHere() const
{
    for (const QString& line : settingsLines())
        qputenv(line.section(u'=', 0, 0).toLatin1().constData(), line.section(u'=', 1).toUtf8());
}

qint64 FakeProofingServer::addAccount(const QString& email, const QString& password, const QString& firstName,
                                      const QString& lastName)
{
    std::lock_guard lock(m_mutex);
    m_accounts << Account{m_nextId, email, password, firstName, lastName};
    return m_nextId++;
}

qint64 FakeProofingServer::addAlbum(qint64 adminId, const QString& name, const QString& clientEmail,
                                    const QString& clientName, const QString& passcode)
{
    std::lock_guard lock(m_mutex);
    Album a;
    a.id = m_nextId++;
    a.adminId = adminId;
    a.name = name;
    a.clientEmail = clientEmail;
    a.clientName = clientName;
    a.passcode = passcode;
    a.createdUTC = nowUtc();
    m_albums << a;
    return a.id;
}

void FakeProofingServer::removeAlbum(qint64 albumId)
{
    std::lock_guard lock(m_mutex);
    m_albums.removeIf([&](const Album& a) { return a.id == albumId; });
    m_spreads.removeIf([&](const Spread& s) { return s.albumId == albumId; });
    m_comments.removeIf([&](const Comment& c) { return c.albumId == albumId; });
}

void FakeProofingServer::setAlbumCreated(qint64 albumId, const QString& createdUTC)
{
    std::lock_guard lock(m_mutex);
    if (Album* a = album(albumId))
        a->createdUTC = createdUTC;
}

void FakeProofingServer::setAlbumListing(bool on)
{
    std::lock_guard lock(m_mutex);
    m_albumListing = on;
}

qint64 FakeProofingServer::addSpread(qint64 albumId, qint64 displayOrder)
{
    std::lock_guard lock(m_mutex);
    Spread s;
    s.albumId = albumId;
    s.number = m_nextId++;
    s.displayOrder = displayOrder;
    m_spreads << s;
    return s.number;
}

qint64 FakeProofingServer::addComment(qint64 albumId, qint64 spreadNumber, const QString& author,
                                      const QString& text, const QString& dateUTC, bool readByClient,
                                      bool readByAdmin)
{
    std::lock_guard lock(m_mutex);
    m_comments << Comment{m_nextId, albumId, spreadNumber, dateUTC, author, text, readByClient, readByAdmin};
    return m_nextId++;
}

void FakeProofingServer::setApproval(qint64 albumId, const QString& approvedUTC, bool legacy)
{
    std::lock_guard lock(m_mutex);
    if (Album* a = album(albumId)) {
        a->approvedUTC = approvedUTC;
        a->legacyApproved = legacy;
    }
}

void FakeProofingServer::setLastClientLogin(qint64 albumId, const QString& utc)
{
    std::lock_guard lock(m_mutex);
    if (Album* a = album(albumId))
        a->lastClientLoginUTC = utc;
}

void FakeProofingServer::setClientComments(bool on)
{
    std::lock_guard lock(m_mutex);
    m_clientComments = on;
}

void FakeProofingServer::setFault(const QString& script, Fault fault)
{
    setFaultFrom(script, 1, fault);
}

void FakeProofingServer::setFaultFrom(const QString& script, int request, Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_faults[script] = fault;
    m_faultFrom[script] = request;
}

void FakeProofingServer::setReplyText(const QString& script, const QByteArray& reply)
{
    std::lock_guard lock(m_mutex);
    if (reply.isEmpty())
        m_fixedReplies.erase(script);
    else
        m_fixedReplies[script] = reply;
}

void FakeProofingServer::releaseLate()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_lateReleases;
    }
    m_lateChanged.notify_all();
}

void FakeProofingServer::setLateHold(int milliseconds)
{
    std::lock_guard lock(m_mutex);
    m_lateHoldMs = milliseconds;
}

int FakeProofingServer::lateRepliesHeld() const
{
    std::lock_guard lock(m_mutex);
    return m_lateHeld;
}

QStringList FakeProofingServer::violations() const
{
    std::lock_guard lock(m_mutex);
    return m_violations;
}

qint64 FakeProofingServer::signedInAccount() const
{
    std::lock_guard lock(m_mutex);
    return m_signedIn;
}

QList<FakeProofingServer::Album> FakeProofingServer::albums() const
{
    std::lock_guard lock(m_mutex);
    return m_albums;
}

QList<FakeProofingServer::Spread> FakeProofingServer::spreads(qint64 albumId) const
{
    std::lock_guard lock(m_mutex);
    QList<Spread> result;
    for (const Spread& s : m_spreads)
        if (s.albumId == albumId)
            result << s;
    return result;
}

QList<FakeProofingServer::Comment> FakeProofingServer::comments(qint64 albumId) const
{
    std::lock_guard lock(m_mutex);
    QList<Comment> result;
    for (const Comment& c : m_comments)
        if (c.albumId == albumId)
            result << c;
    return result;
}

QList<FakeProofingServer::Email> FakeProofingServer::emails() const
{
    std::lock_guard lock(m_mutex);
    return m_emails;
}

QStringList FakeProofingServer::passwordResets() const
{
    std::lock_guard lock(m_mutex);
    return m_resets;
}

int FakeProofingServer::revisionCount(qint64 albumId) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_revisions.find(albumId);
    return it == m_revisions.end() ? 0 : it->second;
}

const FakeProofingServer::Album* FakeProofingServer::album(qint64 id) const
{
    for (const Album& a : m_albums)
        if (a.id == id)
            return &a;
    return nullptr;
}

FakeProofingServer::Album* FakeProofingServer::album(qint64 id)
{
    for (Album& a : m_albums)
        if (a.id == id)
            return &a;
    return nullptr;
}

FakeHttpServer::Reply FakeProofingServer::handle(const QString& script, const FakeHttpServer::Request& request)
{
    std::unique_lock lock(m_mutex);
    checkIds(script, request);
    const int number = ++m_requestCount[script];
    const auto fault = m_faults.find(script);
    const Fault f = fault == m_faults.end() || number < m_faultFrom[script] ? Fault::None : fault->second;
    switch (f) {
    case Fault::Empty:
        return FakeHttpServer::Reply::text(QByteArray());
    case Fault::TimeOut:
        return FakeHttpServer::Reply::neverAnswer();
    case Fault::Drop:
        return FakeHttpServer::Reply::drop();
    case Fault::Garbage:
        return FakeHttpServer::Reply::garbage();
    case Fault::Endless:
        return FakeHttpServer::Reply::endless();
    case Fault::ServerError:
        return FakeHttpServer::Reply::withStatus(
            500, "<html><head><title>500 Internal Server Error</title></head><body><h1>Internal Server Error</h1>"
                 "<p>The server encountered an internal error.</p></body></html>");
    case Fault::TooMany:
        return FakeHttpServer::Reply::withStatus(429, "Too Many Requests");
    default:
        break;
    }
    const auto fixed = m_fixedReplies.find(script);
    QByteArray body = fixed != m_fixedReplies.end() ? fixed->second : answer(script, request);
    if (f == Fault::Late) {
        // Done, and the reply still on its way.
        ++m_lateHeld;
        const int heldAt = m_lateReleases;
        m_lateChanged.wait_for(lock, std::chrono::milliseconds(m_lateHoldMs),
                               [&] { return m_stopping || m_lateReleases > heldAt; });
        return FakeHttpServer::Reply::text(body);
    }
    if (f == Fault::Cut)
        return FakeHttpServer::Reply::cutMidBody(body.isEmpty() ? QByteArray("SpreadNumber=1") : body);
    // Done, and the answer never reaches the program.
    if (f == Fault::Lost)
        return FakeHttpServer::Reply::drop();
    if (f == Fault::DoneSilent)
        return FakeHttpServer::Reply::neverAnswer();
    if (f == Fault::OddCase) {
        if (body.startsWith('{')) {
            // Member names keep their case; the words the program compares do not.
            for (const char* word : {"user not found", "album found", "album not found", "blank album", "mismatch",
                                     "authed"})
                body.replace(QByteArray("\"") + word + '"', QByteArray("\"") + flipCase(word) + '"');
        } else {
            body = flipCase(body);
        }
    } else if (f == Fault::TrailingBlank) {
        body += ' ';
    }
    return FakeHttpServer::Reply::text(body);
}

void FakeProofingServer::checkIds(const QString& script, const FakeHttpServer::Request& request)
{
    if (kOpenScripts.contains(script))
        return;
    if (request.hasField("adminid") && number(request, "adminid") != m_signedIn)
        m_violations << script + QStringLiteral(": adminid ") + text(request, "adminid")
                            + QStringLiteral(" is not the signed-in account");
    if (request.hasField("albumid")) {
        const Album* a = album(number(request, "albumid"));
        if (a && a->adminId != m_signedIn)
            m_violations << script + QStringLiteral(": albumid ") + text(request, "albumid")
                                + QStringLiteral(" belongs to another account");
    }
}

QByteArray FakeProofingServer::getAll(const FakeHttpServer::Request& request)
{
    if (text(request, "checker") != QLatin1String(kChecker))
        return "Access denied";
    const QString email = text(request, "email");
    const Account* account = nullptr;
    for (const Account& a : m_accounts)
        if (a.email.compare(email, Qt::CaseInsensitive) == 0)
            account = &a;
    QJsonObject reply;
    if (!account) {
        reply[QStringLiteral("status")] = QStringLiteral("user not found");
        return QJsonDocument(reply).toJson(QJsonDocument::Compact);
    }
    const bool authed = request.hasField("adminpasscode") && text(request, "adminpasscode") == account->password;
    if (authed)
        m_signedIn = account->id;
    int albumCount = 0;
    for (const Album& a : m_albums)
        albumCount += a.adminId == account->id ? 1 : 0;
    reply[QStringLiteral("firstname")] = account->firstName;
    reply[QStringLiteral("lastname")] = account->lastName;
    reply[QStringLiteral("albumcount")] = QString::number(albumCount);  // a number may come as text
    reply[QStringLiteral("adminid")] = account->id;
    reply[QStringLiteral("password")] = authed ? QStringLiteral("authed") : QStringLiteral("wrong");
    if (m_albumListing) {
        QJsonArray list;
        for (const Album& a : m_albums) {
            if (a.adminId != account->id)
                continue;
            QJsonObject entry;
            entry[QStringLiteral("albumid")] = a.id;
            entry[QStringLiteral("albumname")] = a.name;
            entry[QStringLiteral("createdUTC")] = a.createdUTC;
            // The service's own data of each album: whose it is and how
            // many spreads it holds.
            entry[QStringLiteral("clientname")] = a.clientName;
            entry[QStringLiteral("clientemail")] = a.clientEmail;
            int spreads = 0;
            for (const Spread& s : m_spreads)
                spreads += s.albumId == a.id ? 1 : 0;
            entry[QStringLiteral("spreadcount")] = spreads;
            list << entry;
        }
        reply[QStringLiteral("albumlist")] = list;
    }

    if (!request.hasField("albumid")) {
        reply[QStringLiteral("status")] = QStringLiteral("blank album");
        return QJsonDocument(reply).toJson(QJsonDocument::Compact);
    }
    const Album* a = album(number(request, "albumid"));
    if (!a) {
        reply[QStringLiteral("status")] = QStringLiteral("album not found");
    } else if (a->adminId != account->id) {
        reply[QStringLiteral("status")] = QStringLiteral("mismatch");
    } else {
        reply[QStringLiteral("status")] = QStringLiteral("album found");
        QJsonObject entry;
        entry[QStringLiteral("clientemail")] = a->clientEmail;
        entry[QStringLiteral("clientname")] = a->clientName;
        entry[QStringLiteral("passcode")] = a->passcode;
        entry[QStringLiteral("albumname")] = a->name;
        entry[QStringLiteral("approvedUTC")] = a->approvedUTC.isEmpty() ? QStringLiteral("0000-00-00 00:00:00")
                                                                         : a->approvedUTC;
        entry[QStringLiteral("approvalLegacy")] = a->legacyApproved ? QStringLiteral("all spreads approved")
                                                                    : QString();
        entry[QStringLiteral("lastclientloginUTC")] = a->lastClientLoginUTC;
        QJsonArray comments;
        for (const Comment& c : m_comments) {
            if (c.albumId != a->id)
                continue;
            QJsonObject comment;
            comment[QStringLiteral("spreadnumber")] = c.spreadNumber;
            comment[QStringLiteral("commentid")] = QString::number(c.id);
            comment[QStringLiteral("commentdateUTC")] = c.dateUTC;
            comment[QStringLiteral("author")] = c.author;
            comment[QStringLiteral("commentstr")] = c.text;
            comment[QStringLiteral("readByClient")] = c.readByClient ? QStringLiteral("1") : QStringLiteral("0");
            comment[QStringLiteral("readByAdmin")] = c.readByAdmin ? QStringLiteral("1") : QString();
            comments << comment;
        }
        QJsonObject albums;
        albums[QStringLiteral("0")] = entry;
        albums[QStringLiteral("comments")] = comments;
        reply[QStringLiteral("albums")] = albums;
    }
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

QByteArray FakeProofingServer::answer(const QString& script, const FakeHttpServer::Request& request)
{
    const qint64 albumId = number(request, "albumid");
    const qint64 spreadNumber = number(request, "spreadnumber");

    if (script == QLatin1String("softwareupdate.txt"))
        return "majorversion=9<newItem>minorversion=0<newItem>bugversion=0";
    if (script == QLatin1String("galvogetall.php"))
        return getAll(request);
    if (script == QLatin1String("getadminidnoPW.php") || script == QLatin1String("galvogetadminid.php")) {
        const bool withPassword = script == QLatin1String("galvogetadminid.php");
        for (const Account& a : m_accounts) {
            if (a.email.compare(text(request, "adminemail"), Qt::CaseInsensitive) != 0)
                continue;
            if (!withPassword)
                return "AdminId=" + n(a.id);
            if (a.password != text(request, "adminpasscode"))
                return "invalid email or pass";  // 21 characters: no match
            int count = 0;
            for (const Album& al : m_albums)
                count += al.adminId == a.id ? 1 : 0;
            return "AdminId=" + n(a.id) + ",albumscount=" + n(count);
        }
        return withPassword ? QByteArray("no account with this address") : QByteArray("not found");
    }
    if (script == QLatin1String("galvoinsertalbum.php")) {
        const qint64 adminId = number(request, "adminid");
        bool known = false;
        for (const Account& a : m_accounts)
            known = known || a.id == adminId;
        if (!known)
            return "AlbumId=";
        Album a;
        a.id = m_nextId++;
        a.adminId = adminId;
        a.name = text(request, "albumname");
        a.clientEmail = text(request, "clientemail");
        a.clientName = text(request, "clientname");
        a.passcode = text(request, "passcode");
        a.createdUTC = nowUtc();
        m_albums << a;
        return "AlbumId=" + n(a.id);
    }
    if (script == QLatin1String("galvoaddspread.php") || script == QLatin1String("galvoupdatespreadimage.php")) {
        if (!album(albumId))
            return script == QLatin1String("galvoaddspread.php") ? QByteArray("SpreadNumber=") : QByteArray("nothing");
        Spread* target = nullptr;
        if (script == QLatin1String("galvoupdatespreadimage.php") && spreadNumber > 0) {
            for (Spread& s : m_spreads)
                if (s.albumId == albumId && s.number == spreadNumber)
                    target = &s;
            if (!target)
                return "nothing";
        } else {
            m_spreads << Spread{albumId, m_nextId++, 0, 0, 0, {}, {}};
            target = &m_spreads.last();
            if (m_clientComments)
                m_comments << Comment{m_nextId++, albumId, target->number, nowUtc(), QStringLiteral("C"),
                                      QStringLiteral("Comment on spread ") + QString::number(target->number), true, false};
        }
        target->displayOrder = number(request, "displayorder");
        target->width = int(number(request, "width"));
        target->height = int(number(request, "height"));
        target->picture = request.field("spreadimg");
        target->fileNames = request.field("spreadimgfn");
        return "SpreadNumber=" + n(target->number);
    }
    if (script == QLatin1String("galvoupdatespreaddata.php")) {
        for (Spread& s : m_spreads) {
            if (s.albumId == albumId && s.number == spreadNumber) {
                s.displayOrder = number(request, "displayorder");
                return "1";
            }
        }
        return "nothing";
    }
    if (script == QLatin1String("galvodeletespread.php")) {
        QSet<qint64> keep;
        for (const QByteArray& piece : request.field("spreadnumber").split(','))
            keep << piece.toLongLong();
        m_spreads.removeIf([&](const Spread& s) { return s.albumId == albumId && !keep.contains(s.number); });
        return "1";
    }
    if (script == QLatin1String("galvoaddVQPrevision.php")) {
        ++m_revisions[albumId];
        return "1";
    }
    if (script == QLatin1String("galvoDelAlb.php")) {
        if (text(request, "todaysdate") != QLatin1String(kDeleteValue))
            return "done";
        if (!album(albumId))
            return "nothing";
        m_albums.removeIf([&](const Album& a) { return a.id == albumId; });
        m_spreads.removeIf([&](const Spread& s) { return s.albumId == albumId; });
        m_comments.removeIf([&](const Comment& c) { return c.albumId == albumId; });
        return "completed";
    }
    if (script == QLatin1String("galvoEditAlbumDetails.php")) {
        Album* a = album(albumId);
        if (!a)
            return "nothing";
        a->passcode = text(request, "newpw");
        a->clientName = text(request, "clientname");
        a->clientEmail = text(request, "clientemail");
        a->name = text(request, "albumname");
        return "all good";
    }
    if (script == QLatin1String("galvoForgotPWUpdatePW.php")) {
        const QString email = text(request, "user_email");
        for (const Account& a : m_accounts) {
            if (a.email.compare(email, Qt::CaseInsensitive) == 0) {
                m_resets << a.email;
                return "email sent";
            }
        }
        for (const Album& a : m_albums)
            if (a.clientEmail.compare(email, Qt::CaseInsensitive) == 0)
                return "client email";
        return "email not found";
    }
    if (script == QLatin1String("galvogetcommentsUTC.php") || script == QLatin1String("galvogetcommentsall.php")) {
        const bool ofSpread = script == QLatin1String("galvogetcommentsUTC.php");
        QByteArray out;
        for (const Comment& c : m_comments) {
            if (c.albumId != albumId || (ofSpread && c.spreadNumber != spreadNumber))
                continue;
            QList<QByteArray> f{n(c.id), c.dateUTC.toUtf8(), c.author.toUtf8(), c.text.toUtf8()};
            if (ofSpread)
                f << (c.readByClient ? "1" : "0") << (c.readByAdmin ? "1" : "0") << "spreadnum=" + n(c.spreadNumber);
            else
                f << n(c.spreadNumber) << (c.readByClient ? "1" : "0") << (c.readByAdmin ? "1" : "0");
            out += f.join("<<divider>>") + "<<endcomment>>";
        }
        if (ofSpread)
            return out.isEmpty() ? QByteArray("No Comments Found") : out;
        return out + "album=" + n(albumId);
    }
    if (script == QLatin1String("galvoinsertcomment.php")) {
        if (!album(albumId))
            return "CommentId=";
        m_comments << Comment{m_nextId, albumId, spreadNumber, nowUtc(), text(request, "author"),
                              text(request, "commentstr"), false, true};
        return "CommentId=" + n(m_nextId++);
    }
    if (script == QLatin1String("galvogetapproval.php")) {
        const Album* a = album(albumId);
        QByteArray approval = "album not found";
        QByteArray login;
        if (a) {
            approval = !noDate(a->approvedUTC) ? a->approvedUTC.toUtf8()
                       : a->legacyApproved    ? QByteArray("all spreads approved")
                                              : QByteArray("not approved");
            login = noDate(a->lastClientLoginUTC) ? QByteArray("login not found") : a->lastClientLoginUTC.toUtf8();
        }
        return approval + "<<endapproval>>" + login + "<<endlogin>>";
    }
    if (script == QLatin1String("galvoApproveAlbum.php")) {
        Album* a = album(albumId);
        if (!a)
            return "Approval=";
        const bool approve = request.field("approved") == "1";
        a->approvedUTC = approve ? nowUtc() : QString();
        a->legacyApproved = false;
        return approve ? "Approval=1" : "Approval=0";
    }
    if (script == QLatin1String("galvoMarkReadComments.php")) {
        QSet<qint64> ids;
        for (const QByteArray& piece : request.field("comments").split(','))
            ids << piece.toLongLong();
        const bool read = request.field("read") == "yes";
        for (Comment& c : m_comments)
            if (c.albumId == albumId && ids.contains(c.id))
                c.readByAdmin = read;
        return "1";
    }
    if (script == QLatin1String("galvogetUnreadComments.php")) {
        const qint64 adminId = number(request, "adminid");
        QByteArray out;
        for (const Album& a : m_albums) {
            if (a.adminId != adminId)
                continue;
            int unread = 0;
            for (const Comment& c : m_comments)
                unread += c.albumId == a.id && c.author == QLatin1String("C") && !c.readByAdmin ? 1 : 0;
            if (unread > 0)
                out += n(a.id) + "<<divider>>" + n(unread) + "<<endcomment>>";
        }
        return out.isEmpty() ? QByteArray("None Found") : out;
    }
    if (script == QLatin1String("emailthebizness.php")) {
        if (text(request, "testing") != QLatin1String(kRelayValue))
            return "not authorized";
        m_emails << Email{text(request, "to_email"), text(request, "from_email"), text(request, "subject"),
                          text(request, "body")};
        return "all good";
    }
    return "unknown script";
}
