// Signing in from the proofing panel: the stored login posts the get-all-data
// request; its reply sets the main window's account state and leads to the
// signed-in face, or says why not and opens the sign-in window.
#include "proofing/ui/CCKestrixUpload.h"

#include "app/Answers.h"
#include "app/ServerAddress.h"
#include "app/SettingsSource.h"
#include "editor/ccZeel.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "net/CertificateRefusal.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/ProofingLogin.h"
#include "proofing/ui/KestrixHost.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/controls/DesktopOpen.h"

#include <QJsonDocument>
#include <QUrl>

namespace {

const QString kOffline = QStringLiteral("It looks like we couldn't contact our server. Please make sure you are online");

bool parsesAsJson(const QString& text)
{
    QJsonParseError error;
    QJsonDocument::fromJson(text.toUtf8(), &error);
    return error.error == QJsonParseError::NoError;
}

} // namespace

void CCKestrixUpload::Setup()
{
    takeOpenAlbum();
    if (!ProofingLogin::stored().complete()) {
        signInPrompt();
        return;
    }
    LoginAndLoadGalvoData();
}

void CCKestrixUpload::serverOutOfReach()
{
    // With a face on show the photographer keeps it; with none the window
    // has nothing to offer until the server answers again.
    if (m_canvasNew->isHidden() && m_canvasExisting->isHidden())
        leaveToEditor(false);
}

void CCKestrixUpload::signInPrompt()
{
    m_link->setText(QStringLiteral("Login to Galvorin"));
    emit signInRequested();
}

void CCKestrixUpload::LoginAndLoadGalvoData()
{
    // Read marks still pending in the editor's feedback panel go out first.
    if (ccZeel* editor = wm ? wm->editor() : nullptr)
        editor->CCFeedback1()->updateReadComments();
    const ProofingLogin::Stored login = ProofingLogin::stored();
    if (!login.complete()) {
        Answers::notice(QStringLiteral("Please enter an email and password for your account"));
        signInPrompt();
        return;
    }
    m_wheel->setVisible(true);
    m_wheel->repaint();

    GalvoAccount& account = GalvoAccount::instance();
    const qint64 albumId = cp && cp->GalvoAlbID > 0 ? cp->GalvoAlbID : 0;
    // A sign-in still out is abandoned: only the latest reply counts.
    newAllDataSocket();
    m_socketGetAllData->setProperty("albumId", albumId);
    GalvoRequests::post(*m_socketGetAllData,
                        GalvoRequests::getAllData(SettingsSource::instance().value(QStringLiteral("proofingCheckerValue")),
                                                  login.email, account.GalvoAdminId, albumId, login.password));
}

void CCKestrixUpload::SocketGetAllData_Done(const QString& reply)
{
    m_wheel->setVisible(false);
    // A server out of reach signs nobody out: the stored login and the
    // account stay, and no sign-in window asks for what is already known.
    if (GalvoRequests::isWord(reply, QStringLiteral("timed out"))
        || reply.contains(QStringLiteral("The server name or address could not be resolved"), Qt::CaseInsensitive)) {
        Answers::notice(kOffline + QStringLiteral(" - ") + GalvoRequests::serverText(reply));
        serverOutOfReach();
        return;
    }
    const HttpReply exchange = m_socketGetAllData ? m_socketGetAllData->reply() : HttpReply{};
    if (exchange.complete() && !exchange.ok()) {
        // A server in trouble or too busy (its error page is no account
        // reply) says nothing of the sign-in: the cause is told once, the
        // stored login and the face stay, no sign-in window asks again.
        Answers::notice(GalvoRequests::accountNotFetched(exchange));
        serverOutOfReach();
        return;
    }
    if (exchange.noServerAddress()) {
        // Nothing was sent: the stored login stands, nothing asks for it.
        Answers::notice(ServerAddress::missingText());
        serverOutOfReach();
        return;
    }
    if (const Net::ReplyVerdict verdict = GalvoRequests::verdict(exchange); !verdict.answered()) {
        // No connection or no answer in time: the connection is the likely
        // culprit. A server that answered, only not whole or not readably,
        // was contacted: that is what is told.
        if (exchange.result == -1 || exchange.connectivityProblem() || Net::isCertificateRefusal(exchange.result))
            Answers::notice(Net::noAnswerText(verdict.cause.isEmpty()
                                                  ? kOffline + QLatin1Char('.')
                                                  : kOffline + QStringLiteral(": ") + verdict.cause + QLatin1Char('.')));
        else
            Answers::notice(GalvoRequests::accountNotFetched(verdict.cause));
        serverOutOfReach();
        return;
    }
    if (!parsesAsJson(reply)) {
        Answers::notice(QStringLiteral("An error occurred - ") + GalvoRequests::serverText(reply));
        signInPrompt();
        return;
    }
    GalvoAccount& account = GalvoAccount::instance();
    account.rawAdminJson = reply;
    account.setReplyAlbum(m_socketGetAllData ? m_socketGetAllData->property("albumId").toLongLong() : 0);
    account.AuthenticateGalvoJson(false);

    if (account.galvoNoAcct) {
        signInPrompt();
    } else if (account.galvoIDmismatch) {
        Answers::notice(QStringLiteral("Please login with the correct email for this Album, or \nClose this login and "
                                       "Choose \"File > Save As\" in the menu, and save the album with a new name."));
        signInPrompt();
    } else if (account.galvoAuthed) {
        SetupPostAuth();
    } else {
        Answers::notice(QStringLiteral("Your email and password do not match"));
        signInPrompt();
    }
}

QString CCKestrixUpload::getLoginLink() const
{
    return ProofingLogin::loginLink(GalvoAccount::instance().GalvoAdminId);
}

void CCKestrixUpload::ZSButtonIconHeading_Action() { DesktopOpen::open(QUrl(getLoginLink())); }

void CCKestrixUpload::ZSLabelLight1_MouseUp()
{
    // Signing out stops what is under way as Cancel does: nothing more goes
    // out under the account signed out of, and the photographer hears how
    // far it got before what a stopped album insert brings (that answer is
    // still heard, and the album it made linked). A look-up still out is
    // for the sign-in that ends here: its answer starts nothing.
    const StoppedAlbumInsert::Hold hold;
    const QString stopped = cancelledChainText();
    abandonChain();
    ++m_signInRound;
    if (m_lookupOut) {
        m_lookupOut = false;
        hideUploadProgress();
        refreshBusyButtons();
    }
    GalvoAccount::instance().clearGalvoData();
    m_link->setText(QStringLiteral("Login to Galvorin"));
    m_canvasExisting->setVisible(false);
    m_canvasNew->setVisible(false);
    if (!stopped.isEmpty())
        Answers::notice(stopped);
    emit signInRequested();
}

void CCKestrixUpload::Event_Close()
{
    ccZeel* editor = wm ? wm->editor() : nullptr;
    if (!editor || !editor->currentSpread)
        return;
    editor->currentSpread->prepareForDisplay(false);
    editor->DrawPreview(true, -1);
}
