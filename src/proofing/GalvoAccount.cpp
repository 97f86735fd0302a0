#include "proofing/GalvoAccount.h"

#include "app/Answers.h"
#include "app/LateNotice.h"
#include "app/AppContext.h"
#include "app/Dates.h"
#include "app/JsonPath.h"
#include "app/PasswordCipher.h"
#include "app/ServerAddress.h"
#include "app/SettingsSource.h"
#include "app/TextHelpers.h"
#include "model/Comment.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "net/CertificateRefusal.h"
#include "net/HTTPSocketVQ.h"
#include "net/HttpCURLSMBS.h"
#include "net/ReplyVerdict.h"
#include "prefs/Preferences.h"
#include "proofing/CommentReading.h"
#include "proofing/GalvoRequests.h"
#include "proofing/ProofingForm.h"
#include "proofing/ProofingLogin.h"
#include "proofing/ProofingSetup.h"
#include "proofing/UnansweredWork.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

namespace {

constexpr qint64 kAutoRequestSpacingMs = 60 * 1000;

using GalvoRequests::wholeNumber;

bool parsesAsJson(const QString& text)
{
    QJsonParseError error;
    QJsonDocument::fromJson(text.toUtf8(), &error);
    return error.error == QJsonParseError::NoError;
}

QString storedValue(const char* key)
{
    Preferences* prefs = appContext().prefs;
    return prefs ? prefs->getValue(QString::fromLatin1(key)).toString() : QString();
}

FolvaneProject* openAlbum() { return appContext().currentProject ? appContext().currentProject() : nullptr; }

// The service out of reach, with the cause the online test found.
QString offlineText()
{
    return Proofing::offlineMessage(
        QStringLiteral("The computer appears to be offline or Folvane doesn't have access to the internet."),
        QStringLiteral("Galvo's server is not answering as it should"));
}

} // namespace

GalvoAccount& GalvoAccount::instance()
{
    static GalvoAccount account;
    return account;
}

GalvoAccount::GalvoAccount()
{
    clock = [] {
        static QElapsedTimer timer;
        if (!timer.isValid())
            timer.start();
        return timer.elapsed();
    };
}

GalvoAccount::~GalvoAccount()
{
    // The one account lives until the program ends; a client with a request
    // still running must not be deleted after the application object has
    // gone (the request ends with the program). One with nothing running
    // holds no transfer and goes now.
    for (auto* owned : {&m_socket, &m_idSocket}) {
        HttpCURLSMBS* socket = owned->release();
        if (!socket)
            continue;
        if (QCoreApplication::instance())
            socket->dropWhenDone();
        else if (socket->runningRequests() == 0)
            delete socket;
    }
}

QString GalvoAccount::mismatchMessage()
{
    return QStringLiteral("It looks like this album was already uploaded to Galvo using a different account. Here are two "
                          "options to fix this:\n\n1. Go to the Galvorin tab and click 'logout', then enter the correct "
                          "email and password for this album.  Or...\n2. Choose \"File > Save As\" in the menu, and save "
                          "the album with a new name. Then Upload to Galvo again.");
}

bool GalvoAccount::requestOut() const { return m_socket && m_socket->runningRequests() > 0; }

bool GalvoAccount::AuthenticateGalvo(const QString&, bool showErrors)
{
    if (galvoNoAcct)
        return false;
    if (signedIn())
        return true;
    if (!Proofing::isOnline()) {
        // With no address the online test answers "offline" without asking:
        // the missing address is the cause, not the connection.
        if (showErrors)
            Answers::notice(ServerAddress::isSet() ? offlineText() : ServerAddress::missingText());
        return false;
    }
    if (GalvoAdminId <= 0) {
        // Bounded: a reply that leaves the id missing must not set off a
        // request on every refresh of the home screen.
        const qint64 now = clock();
        if (!requestOut() && (m_lastAutoPost < 0 || now - m_lastAutoPost >= kAutoRequestSpacingMs)) {
            m_lastAutoPost = now;
            PopulateGalvoData();
        }
        return false;
    }
    if (!galvoAuthed) {
        if (showErrors)
            Answers::notice(QStringLiteral("Sorry the admin email and password do not match"));
        return false;
    }
    if (showErrors)
        Answers::notice(mismatchMessage());
    return false;
}

void GalvoAccount::PopulateGalvoData(bool tellFailure)
{
    const QString email = storedValue("galvoAdminEmail");
    if (email.isEmpty())
        return;
    // Through the login as stored, or as kept for this run when it could not be.
    const QString password = ProofingLogin::stored().password;
    FolvaneProject* album = openAlbum();
    const qint64 albumId = album && album->GalvoAlbID > 0 ? album->GalvoAlbID : 0;

    // A new client each time: a reply still out from an earlier request is
    // abandoned, so only the latest one counts.
    if (m_socket) {
        QObject::disconnect(m_replyConnection);
        m_socket.release()->dropWhenDone();
    }
    m_socket = std::make_unique<HttpCURLSMBS>();
    m_replyConnection = QObject::connect(m_socket.get(), &HttpCURLSMBS::Done, m_socket.get(),
                     [this, albumId, tellFailure](const QString& reply) {
                         m_evalAlbumId = albumId;
                         m_tellFailure = tellFailure && albumId > 0;
                         SocketGetAllUsersData_Done(reply);
                     });
    m_sentAlbumId = albumId;
    GalvoRequests::post(*m_socket, GalvoRequests::getAllData(SettingsSource::instance().value(QStringLiteral(
                                                                 "proofingCheckerValue")),
                                                             email, GalvoAdminId, albumId, password));
}

void GalvoAccount::SocketGetAllUsersData_Done(const QString& reply)
{
    const HttpReply exchange = m_socket ? m_socket->reply() : HttpReply{};
    QString problem = GalvoRequests::failingStatus(exchange);
    if (problem.isEmpty() && (reply.isEmpty() || GalvoRequests::isWord(reply, QStringLiteral("timed out")))) {
        const QString missing = m_socket ? GalvoRequests::missingReply(exchange) : QString();
        problem = missing.isEmpty() ? QStringLiteral("the server did not answer in time") : missing;
    }
    if (problem.isEmpty() && !parsesAsJson(reply))
        problem = Net::isMarkup(exchange.body) ? Net::judgeReply(exchange).cause
                                                 : QStringLiteral("the server's reply could not be read");
    if (!problem.isEmpty()) {
        lastProblem = problem;
        tellFailureOnce();
        // The home screen, which may wait for the account, hears of it too.
        if (afterReply)
            afterReply();
        return;
    }
    lastProblem.clear();
    m_toldProblem.clear();
    rawAdminJson = reply;
    AuthenticateGalvoJson(true);
    if (afterReply)
        afterReply();
}

void GalvoAccount::tellFailureOnce()
{
    // Only the request an album's opening posted is told (the home screen
    // shows its own), and a cause already told stays quiet until a reply
    // has come through: working offline does not bring a box per album.
    if (!m_tellFailure || lastProblem == m_toldProblem)
        return;
    m_toldProblem = lastProblem;
    // The reply comes seconds after the album opened: its box waits for the
    // photographer's typing to rest, so that it takes no key meant for the
    // canvas.
    LateNotice::tell(QStringLiteral("Folvane could not fetch this album's proofing data from Galvo: ") + lastProblem
                     + QStringLiteral(". The client's comments and approval shown may be out of date."));
}

void GalvoAccount::setAccountFields(const QString& id, const QString& count, const QString& first,
                                    const QString& verdict)
{
    GalvoAdminId = wholeNumber(id);
    GalvoNumberOfAlbums = wholeNumber(count);
    galvoFirstname = first;
    galvoAuthed = GalvoRequests::isWord(verdict, QStringLiteral("authed"));
    // Galvo took the stored password: a reset whose answer was lost made
    // none, or the photographer signs in with the one it mailed; either way
    // its question is settled.
    if (galvoAuthed)
        UnansweredWork::signedIn(ProofingLogin::stored().email);
}

void GalvoAccount::AuthenticateGalvoJson(bool showErrors)
{
    if (rawAdminJson.isEmpty() || !parsesAsJson(rawAdminJson))
        return;
    const QString status = Globals::jsonGetValue(rawAdminJson, QStringLiteral("status"), QString());
    const QString first = Globals::jsonGetValue(rawAdminJson, QStringLiteral("firstname"), QString());
    const QString count = Globals::jsonGetValue(rawAdminJson, QStringLiteral("albumcount"), QString());
    const QString id = Globals::jsonGetValue(rawAdminJson, QStringLiteral("adminid"), QString());
    const QString verdict = Globals::jsonGetValue(rawAdminJson, QStringLiteral("password"), QString());
    const QString clientEmail =
        Globals::jsonGetValue(rawAdminJson, QStringLiteral("clientemail"), QStringLiteral("albums,0"));

    // The album the reply speaks of: the one whose id the request carried,
    // while it is still the open one.
    FolvaneProject* album = openAlbum();
    if (album && (m_evalAlbumId <= 0 || album->GalvoAlbID != m_evalAlbumId))
        album = nullptr;

    auto is = [&](const char* word) { return GalvoRequests::isWord(status, QString::fromLatin1(word)); };
    if (is("album found")) {
        setAccountFields(id, count, first, verdict);
        galvoIDmismatch = false;
        galvoNoAcct = false;
        if (album) {
            album->clientemail = clientEmail;
            loadCommentsFromJson();
        }
    } else if (is("album not found")) {
        // The album is no longer the service's: it is unlinked, and the
        // photographer hears why its proofing face is the new album's.
        if (album && album->GalvoAlbID > 0) {
            album->GalvoAlbID = -1;
            ProofingForm::albumUnlinked();
            LateNotice::tell(GalvoRequests::albumGoneText(album->Name));
        }
        setAccountFields(id, count, first, verdict);
        galvoIDmismatch = false;
        galvoNoAcct = false;
    } else if (is("blank album")) {
        setAccountFields(id, count, first, verdict);
        galvoIDmismatch = false;
        galvoNoAcct = false;
    } else if (is("mismatch")) {
        setAccountFields(id, count, first, verdict);
        if (!galvoIDmismatch) {
            galvoIDmismatch = true;
            if (showErrors)
                LateNotice::tell(mismatchMessage());
        }
    } else if (is("user not found")) {
        galvoNoAcct = true;
    }
}

void GalvoAccount::clearGalvoData()
{
    if (Preferences* prefs = appContext().prefs) {
        prefs->setValue(QStringLiteral("galvoAdminEmail"), QString());
        prefs->setValue(QStringLiteral("galvoAdminPassword"), QString());
        prefs->save();
    }
    clearState();
}

void GalvoAccount::clearState()
{
    GalvoAdminId = -1;
    galvoAuthed = false;
    galvoFirstname.clear();
    galvoIDmismatch = false;
    GalvoNumberOfAlbums = -1;
    galvoNoAcct = false;
    rawAdminJson.clear();
    lastProblem.clear();
    m_toldProblem.clear();
    m_lastAutoPost = -1;
}

void GalvoAccount::loadCommentsFromJson()
{
    FolvaneProject* album = openAlbum();
    if (!album)
        return;
    const std::optional<QJsonArray> entries =
        Globals::jsonGetArray(rawAdminJson, QStringLiteral("comments"), QStringLiteral("albums"));
    if (!entries)
        return;
    const double now = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    for (const auto& spread : album->Spreads) {
        QList<CommentPtr> comments;
        for (const QJsonValue& value : *entries) {
            if (!value.isObject())
                continue;
            const QJsonObject entry = value.toObject();
            if (ProofingComments::spreadNumber(entry) == spread->GalvoSpreadNumber())
                comments << ProofingComments::fromJson(entry, spread->Order);
        }
        spread->commentAGE = now;
        spread->comments = comments;
    }
}

QString GalvoAccount::GalvoAdminHex() const
{
    return GalvoAdminId > 0 ? QString::number(GalvoAdminId, 16).toUpper() : QStringLiteral("-1");
}

void GalvoAccount::GetAdminIdWithoutPW()
{
    if (GalvoAdminId > 0 || !Proofing::isOnline())
        return;
    const QString email = storedValue("galvoAdminEmail");
    if (email.isEmpty())
        return;
    if (!m_idSocket) {
        m_idSocket = std::make_unique<HttpCURLSMBS>();
        QObject::connect(m_idSocket.get(), &HttpCURLSMBS::Done, m_idSocket.get(),
                         [this](const QString& reply) { SocketGalvoGetAdminID_Done(reply); });
    }
    GalvoRequests::post(*m_idSocket, GalvoRequests::adminIdByEmail(email));
}

void GalvoAccount::SocketGalvoGetAdminID_Done(const QString& reply)
{
    if (GalvoRequests::isWord(reply, QStringLiteral("not found"))) {
        GalvoAdminId = -1;
        return;
    }
    if (!reply.startsWith(QLatin1String("AdminId="), Qt::CaseInsensitive))
        return;
    const QStringList parts = reply.split(u'=');
    if (parts.size() >= 2)
        GalvoAdminId = wholeNumber(parts.at(1));
}

bool GalvoAccount::AuthenticateGalvoOld(const QString& password, bool showErrors)
{
    if (signedIn())
        return true;
    if (!Proofing::isOnline()) {
        // With no address the online test answers "offline" without asking:
        // the missing address is the cause, not the connection.
        if (showErrors)
            Answers::notice(ServerAddress::isSet() ? offlineText() : ServerAddress::missingText());
        return false;
    }
    if (GalvoAdminId > 0) {
        if (showErrors)
            Answers::notice(galvoAuthed ? mismatchMessage()
                                        : QStringLiteral("Sorry the admin email and password do not match"));
        return false;
    }
    PopulateGalvoData();

    const QString sent = password.isEmpty() ? ProofingLogin::stored().password : password;
    const GalvoRequests::Request request = GalvoRequests::adminIdWithPassword(storedValue("galvoAdminEmail"), sent);
    HTTPSocketVQ socket; // SocketGalvoAuth
    socket.Yield = true;
    socket.SetFormData(request.form);
    const QString reply =
        socket.Post(GalvoRequests::serverUrl(request.path), GalvoRequests::timeLimit(request.seconds));

    if (reply.size() == 21) {
        if (showErrors)
            Answers::notice(QStringLiteral("Error updating Galvo : Sorry the admin email and password do not match"));
        return false;
    }
    if (!reply.startsWith(QLatin1String("AdminId="), Qt::CaseInsensitive)) {
        if (showErrors)
            Answers::notice(reply.isEmpty()
                                ? Net::noAnswerText(QStringLiteral("Error Updating Galvo: Timed Out, please try again later"))
                                : QStringLiteral("Error updating Galvo : ") + GalvoRequests::serverText(reply));
        return false;
    }
    const QStringList fields = reply.split(u',');
    const QString idText = fields.at(0).mid(8);
    GalvoAdminId = wholeNumber(idText);
    // A reply without the album count leaves the count as it was.
    if (fields.size() >= 2)
        GalvoNumberOfAlbums = wholeNumber(fields.at(1).mid(12));
    if (GalvoAdminId > 0)
        return true;
    if (showErrors)
        Answers::notice(QStringLiteral("Error Updating Galvo: ") + GalvoRequests::serverText(idText));
    return false;
}
