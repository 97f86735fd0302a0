// The proofing panel's two chains: the upload of a new album (the album is
// made on the service, then its spreads go one by one) and the sync of a
// linked album (every spread is sent again). One request is out at a time;
// each accepted reply schedules the next step 100 ms later. A chain writes
// its proof pictures into a private folder of its own that goes when the
// chain ends, however it ends.
#include "proofing/ui/CCKestrixUpload.h"
#include "proofing/ui/ProofingControls.h"

#include "app/Answers.h"
#include "app/LooksBeside.h"
#include "app/EmailSyntax.h"
#include "app/SettingsSource.h"
#include "app/TextHelpers.h"
#include "app/WorkFolder.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/MadeAlbumOwner.h"
#include "proofing/MadeAlbumSearch.h"
#include "proofing/MergeTagSelection.h"
#include "proofing/ProofingForm.h"
#include "proofing/ProofingLogin.h"
#include "proofing/ServiceLookup.h"
#include "proofing/SpreadUploadPictures.h"
#include "proofing/UnansweredWork.h"
#include "proofing/ui/KestrixHost.h"
#include "widgets/WQTextArea.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/DesktopOpen.h"
#include "widgets/controls/VQCheckBox.h"
#include "widgets/controls/ZSProgressBar.h"

#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QUrl>

namespace {

const QString kInvalidEmail = QStringLiteral("Invalid Email");
const QString kNoProject = QStringLiteral("Your project doesn't exist");
const QString kSaveFirst = QStringLiteral("Please save the current project before continuing.");
const QString kSpreadNotCreated = QStringLiteral("Sorry, the spread wasn't created, please try syncing again.");
const QString kAlbumNotCreated = QStringLiteral("Sorry, the album wasn't created, please try again.");

QString quoted(const QString& name) { return QLatin1Char('\'') + name + QLatin1Char('\''); }

// How many of the album's spreads went up: "2 of 6 spreads went up to Galvo."
QString wentUp(int sent, int count)
{
    return QString::number(sent) + QStringLiteral(" of ") + QString::number(count)
           + (count == 1 ? QStringLiteral(" spread went up to Galvo.") : QStringLiteral(" spreads went up to Galvo."));
}

// The same when the spread after them was sent and Galvo's answer did not
// say what became of it: the count is what Galvo confirmed, never that the
// others did not go up. "Galvo confirmed 2 of the 6 spreads." With the
// spread that may be there named: "Galvo confirmed 2 of the 6 spreads;
// spread 3 may be there as well."
QString confirmedUpTo(int sent, int count, const QString& untoldSpread = QString())
{
    const QString counted = QStringLiteral("Galvo confirmed ") + QString::number(sent) + QStringLiteral(" of the ")
                            + QString::number(count) + (count == 1 ? QStringLiteral(" spread") : QStringLiteral(" spreads"));
    if (untoldSpread.isEmpty())
        return counted + QLatin1Char('.');
    return counted + QStringLiteral("; ") + untoldSpread + QStringLiteral(" may be there as well.");
}

constexpr int kStepDelayMs = 100;
constexpr qint64 kAlbumLimit = 20;

QString supportAddress() { return SettingsSource::instance().value(QStringLiteral("supportMailAddress")); }

// Whole percent of the spreads sent, cut toward zero.
int percentOf(int done, int count) { return count > 0 ? static_cast<int>(100LL * done / count) : 0; }

} // namespace

QString CCKestrixUpload::chainFolder() const { return m_chainFolder ? m_chainFolder->madeLast() : QString(); }

void CCKestrixUpload::startChain(Chain chain)
{
    m_chain = chain;
    m_chainAlbumId = cp ? cp->GalvoAlbID : -1;
    m_chainFile = cp ? cp->vqp : QString();
    m_chainFolder = std::make_unique<WorkFolder>(QStringLiteral("folvane-proof-"));
    m_chainFolder->path();
    refreshBusyButtons();
}

void CCKestrixUpload::endChain()
{
    m_chain = Chain::None;
    m_intoHeldAlbum = false;
    m_stepTimer->stop();
    m_nextStep = nullptr;
    m_sentSpread.reset();
    m_sentAs = SpreadNumberCheck::Sent::Picture;
    m_checkedSpread.reset();
    m_chainFolder.reset(); // removes the folder and what is left in it
    refreshBusyButtons();
}

void CCKestrixUpload::handOverInsert()
{
    m_socketInsertAlbum->disconnect(this);
    StoppedAlbumInsert::instance().adopt(std::move(m_socketInsertAlbum), m_insertUpload);
    m_socketInsertAlbum = newSocket("SocketInsertAlbum", &CCKestrixUpload::SocketInsertAlbum_Done);
    m_insertOut = false;
}

void CCKestrixUpload::abandonChain()
{
    // What the stopped run's line said goes with it: the photographer is
    // told next how far it got, not that it is still under way.
    if (m_insertOut || m_chain == Chain::Upload)
        hideUploadProgress();
    if (m_chain == Chain::Sync)
        hideSyncProgress();
    if (m_insertOut)
        handOverInsert();
    if (m_chain == Chain::Upload)
        abandon(m_socketUploadSpread, "SocketUploadSpread", &CCKestrixUpload::SocketUploadSpread_Done);
    if (m_chain == Chain::Sync)
        abandon(m_socketSyncSpread, "SocketSyncSpread", &CCKestrixUpload::SocketSyncSpread_Done);
    if (emailpostsynch) {
        abandon(m_socketForEmail, "socketForEmail", &CCKestrixUpload::socketForEmail_Done);
        emailpostsynch = false;
    }
    endChain();
}

QString CCKestrixUpload::cancelledChainText() const
{
    if (m_insertOut)
        return QStringLiteral("The upload was stopped before Galvo answered: no spread went up. Should Galvo make the "
                              "album all the same, it is kept for the album file the upload was sent from, ")
               + m_insertUpload.sentFrom + QStringLiteral(", and you are told.");
    if (m_chain == Chain::None || !cp)
        return QString();
    const int count = cp->Spreads.size();
    const int done = m_chain == Chain::Upload ? spreadsNewIndex : spreadsSyncIndex;
    // The spread whose request is out may be on Galvo all the same.
    const QString counted = m_sentSpread.expired()
                                ? wentUp(done, count)
                                : confirmedUpTo(done, count,
                                                QStringLiteral("spread ") + QString::number(done + 1)
                                                    + QStringLiteral(", which was on its way,"));
    if (m_chain == Chain::Upload)
        return QStringLiteral("The upload was stopped: ") + counted
               + QStringLiteral(" Sync Album sends the others into the same album.");
    return QStringLiteral("The sync was stopped: ") + counted + QStringLiteral(" Sync Album again to send them all.");
}

void CCKestrixUpload::scheduleStep(void (CCKestrixUpload::*step)())
{
    m_nextStep = step;
    m_stepTimer->start(kStepDelayMs);
}

void CCKestrixUpload::refreshBusyButtons()
{
    m_upload->setEnabled(!m_insertOut && m_chain == Chain::None && !m_lookupOut);
    m_sync->setEnabled(m_chain == Chain::None && !m_lookupOut);
    m_send->setEnabled(!m_emailSyncOut);
    m_delete->setEnabled(!m_deleteOut);
}

void CCKestrixUpload::hideUploadProgress()
{
    ProofingControls::progressLine(m_status);
    m_status->clear();
    m_bar->setValue(0);
    m_bar->setVisible(false);
    m_status->setVisible(false);
}

void CCKestrixUpload::hideSyncProgress()
{
    ProofingControls::progressLine(m_status2);
    m_status2->clear();
    m_bar2->setValue(0);
    m_status2->setVisible(false);
    m_bar2->setVisible(false);
}

void CCKestrixUpload::takeOpenAlbum()
{
    cp = wm ? wm->currentProject() : nullptr;
    m_cpTaken = SameAlbum(cp);
}

bool CCKestrixUpload::albumLeftTheChain()
{
    if (m_chain == Chain::None || !projectStillOpen() || cp->GalvoAlbID == m_chainAlbumId)
        return false;
    const bool upload = m_chain == Chain::Upload;
    const int done = upload ? spreadsNewIndex : spreadsSyncIndex;
    const int count = int(cp->Spreads.size());
    if (upload)
        hideUploadProgress();
    else
        hideSyncProgress();
    endChain();
    const QString before = QDir::toNativeSeparators(m_chainFile);
    Answers::notice(QStringLiteral("The album was saved as ") + quoted(cp->Name) + QStringLiteral(" (")
                    + QDir::toNativeSeparators(cp->vqp)
                    + (upload ? QStringLiteral(") while its spreads went up to Galvo: ")
                              : QStringLiteral(") while Sync Album sent its spreads: "))
                    + wentUp(done, count)
                    + QStringLiteral(" That file is a new album, linked to no Galvo album, so nothing more was sent "
                                     "for it. ")
                    + (upload ? QStringLiteral("The Galvo album stays with ") + before
                                    + QStringLiteral(": its next Upload goes on into it, and no second album is made. ")
                              : before + QStringLiteral(" stays linked to the Galvo album: open it, and Sync Album "
                                                        "sends the rest. "))
                    + QStringLiteral("To proof the new album, Upload it on its own."));
    SetupPostAuth();
    return true;
}

bool CCKestrixUpload::projectStillOpen() const
{
    // An address says nothing: the album taken may have been closed, and
    // another opened in its memory.
    return cp && wm && wm->currentProject() == cp && m_cpTaken.is(cp);
}

void CCKestrixUpload::showStepFault(const SpreadProofImages& images)
{
    switch (images.fault) {
    case SpreadProofImages::Fault::MissingObject:
        Answers::notice(QStringLiteral("There was a problem with the upload. Please try again. If you keep seeing this, "
                                       "shoot us an email: ")
                        + supportAddress());
        break;
    case SpreadProofImages::Fault::Format:
        Answers::notice(QStringLiteral("There was a problem with the upload format. Please try again. If you keep "
                                       "seeing this, shoot us an email: ")
                        + supportAddress());
        break;
    case SpreadProofImages::Fault::Unreadable:
        Answers::notice(images.message);
        break;
    case SpreadProofImages::Fault::None:
        break;
    }
}

void CCKestrixUpload::leaveToEditor(bool openLoginPage)
{
    if (openLoginPage)
        DesktopOpen::open(QUrl(getLoginLink()));
    if (wm)
        wm->showView(QStringLiteral("Folvane"));
    emit closeRequested();
}

// --- Upload of a new album

bool CCKestrixUpload::tagsAreResolved() const
{
    const WQTextArea* body = m_canvasExisting->isHidden() ? m_body : m_bodyExisting;
    return !hasMergeTag(body->toPlainText());
}

bool CCKestrixUpload::hasMergeTag(const QString& body)
{
    for (const QString& tag : MergeTagSelection::mergeTags())
        if (body.contains(tag, Qt::CaseInsensitive))
            return true;
    return false;
}

QString CCKestrixUpload::blankMailText(const QString& subject, const QString& body, bool byCheckBox)
{
    const bool noSubject = subject.trimmed().isEmpty();
    const bool noMessage = body.trimmed().isEmpty();
    if (!noSubject && !noMessage)
        return {};
    const QString missing = noSubject && noMessage ? QStringLiteral("no subject and no message")
                            : noSubject            ? QStringLiteral("no subject")
                                                   : QStringLiteral("no message");
    return QStringLiteral("The email to your client has %1. Write it or choose an email template%2.")
        .arg(missing, byCheckBox ? QStringLiteral(", or untick \"Email your client when album has been uploaded\"")
                                 : QString());
}

void CCKestrixUpload::ZSButtonPictureUpload_Action()
{
    if (m_insertOut || m_chain != Chain::None || m_lookupOut)
        return; // the album is already on its way
    const QString email = m_clientEmail->textDefault().trimmed();
    if (!EmailSyntax::isWellFormed(email)) {
        Answers::notice(kInvalidEmail);
        m_clientEmail->TextField1()->setFocus();
        return;
    }
    saveGalvoFields(true);
    if (!cp || !wm) {
        Answers::notice(kNoProject);
        return;
    }
    // The records of the upload name the album's file: an album read from
    // the autosave copy of one never saved has none (its Save asks where).
    if (cp->recordsFile().isEmpty()) {
        Answers::notice(kSaveFirst);
        SetupPostAuth();
        return;
    }
    // Nowhere to send the album: said once, nothing made or marked.
    if (!GalvoRequests::serverAddressOrTell())
        return;
    // The records of the upload know the album by its identity: one whose
    // file holds none is known by that file's bytes, which nothing but a save
    // changes, so the records of an earlier upload of this file are found,
    // and a kill, a log-out or a crash while Galvo's answer is awaited leaves
    // a record the album is found by again. The file is written only when
    // the last spread has gone up (finishChain), with the album's link in it.
    cp->giveIdentity();
    if (StoppedAlbumInsert::instance().awaited(cp->identity)) {
        Answers::notice(QStringLiteral("Galvo has not answered the upload you stopped yet. Please try again in a "
                                       "moment: if Galvo made the album, it is kept for the album file the upload "
                                       "was sent from, and no second album is made."));
        return;
    }
    const QString albumName = m_albumName->textDefault();
    const QString name = m_clientName->textDefault();
    const QString passcode = m_clientPassword->textDefault();
    if (m_clientEmail->textDefault().isEmpty() || name.isEmpty() || passcode.isEmpty() || albumName.isEmpty()) {
        Answers::notice(QStringLiteral("Please enter client details before continuing"));
        SetupPostAuth();
        return;
    }
    // A blank mail is never sent to the client (nor told as sent).
    if (m_emailNew->state()) {
        if (const QString blank = blankMailText(m_subject->textDefault(), m_body->toPlainText(), true);
            !blank.isEmpty()) {
            Answers::notice(blank);
            return;
        }
    }
    GalvoAccount& account = GalvoAccount::instance();
    // An earlier upload of this album was sent and its answer lost: Galvo
    // may hold the album already, and then no album is added to the
    // account, so the limit is tested only once that is settled.
    // (After the photographer asked for a new album for this client where
    // the lost insert made one for another, that record stays the other's.)
    const bool anew = std::exchange(m_makeAnew, false);
    const std::optional<UnansweredWork::AlbumInsert> unanswered =
        anew ? std::nullopt : UnansweredWork::albumInsert(cp->identity, cp->recordsFile(), email);
    if (!unanswered && account.GalvoNumberOfAlbums >= kAlbumLimit) {
        Answers::notice(QStringLiteral("You currently have 20 Albums loaded on Galvo.  Please login to Galvo and remove "
                                       "finished Albums:\n")
                        + ProofingLogin::loginLink(0));
        SetupPostAuth();
        leaveToEditor(true);
        return;
    }
    if (m_emailNew->state() && !tagsAreResolved()) {
        Answers::notice(QStringLiteral("Please check you email body for completeness before Uploading.  Some tags "
                                       "were not resolved"));
        return;
    }
    UnansweredWork::albumInsertAdopted(cp->identity, cp->recordsFile());
    // A record made for a file that holds another album now (this one, put
    // back from a backup, say) is no album's: it claims nothing from here on.
    // Those files are read beside the window, before the question that
    // follows Galvo's answer reads the records.
    LooksBeside::inTurn([album = cp->identity] { MadeAlbumOwner::forgetRecordsNoFileHolds(album); });
    // Galvo is asked first: which of its albums an earlier upload of this
    // album made, or which albums it holds before this one is made, so that
    // a second album is made only when it made none or the photographer
    // wants one.
    askGalvoFirst(unanswered, {albumName, name, email, passcode});
}

void CCKestrixUpload::showUploadStarting(const QString& albumName)
{
    m_bar->setValue(0);
    m_bar->setVisible(true);
    ProofingControls::progressLine(m_status);
    m_status->setText(ProofingControls::lineNaming(m_status, QStringLiteral("Uploading your album '"), albumName,
                                                   QStringLiteral("' to Galvo")));
    m_status->setVisible(true);
}

void CCKestrixUpload::SocketInsertAlbum_Done(const QString& reply)
{
    m_insertOut = false;
    refreshBusyButtons();
    const QString marker = QStringLiteral("AlbumId=");
    const Net::ReplyVerdict verdict = GalvoRequests::verdict(m_socketInsertAlbum->reply());
    // The album made, as the answer names it; 0: none named.
    const qint64 id = verdict.answered() && reply.startsWith(marker, Qt::CaseInsensitive)
                          ? GalvoRequests::markerValue(reply, marker).value_or(0)
                          : 0;
    if (!projectStillOpen()) {
        hideUploadProgress();
        // The album Galvo made is kept for the album file that sent the
        // upload, whose next Upload goes on into it.
        if (id > 0) {
            GalvoAccount::instance().GalvoNumberOfAlbums += 1;
            UnansweredWork::albumInsertMade(m_insertUpload.album, m_insertUpload.clientEmail, id, nullptr,
                                        m_insertUpload.sentFrom);
            Answers::notice(MadeAlbumOwner::keepForSender(m_insertUpload));
        }
        return;
    }
    // Every failure below ends the upload: its line goes before the box
    // that tells why, so the panel never says it is still uploading.
    // The record of the insert was written before it was sent: an answer
    // that tells settles it, one that does not keeps it.
    if (verdict.notDone()) {
        UnansweredWork::albumInsertSettled(m_insertUpload.album, QString(), m_insertUpload.clientEmail,
                                           m_insertUpload.sentFrom);
        hideUploadProgress();
        Answers::notice(kAlbumNotCreated + QLatin1Char(' ') + GalvoRequests::sentence(verdict.cause));
        return;
    }
    if (verdict.unknown()) {
        // Galvo may have made the album: the next Upload asks it first.
        hideUploadProgress();
        Answers::notice(GalvoRequests::didNotSay(QStringLiteral("made the album ") + quoted(m_insertUpload.albumName),
                                                 verdict.cause)
                        + QStringLiteral(" Upload asks Galvo first, so that no second album is made."));
        return;
    }
    if (!reply.startsWith(marker, Qt::CaseInsensitive)) {
        // The service's own words, which say no id: whether it made the
        // album is checked before the next Upload makes one.
        hideUploadProgress();
        Answers::notice(GalvoRequests::serverText(reply) + QStringLiteral(" insert album"));
        return;
    }
    if (id <= 0) {
        // No album was made: nothing is linked and no spread is sent.
        UnansweredWork::albumInsertSettled(m_insertUpload.album, QString(), m_insertUpload.clientEmail,
                                           m_insertUpload.sentFrom);
        hideUploadProgress();
        Answers::notice(kAlbumNotCreated);
        SetupPostAuth();
        return;
    }
    // The record holds the album made until a save has written the link
    // into the album's file (the chain's own save at its end, or any
    // before), so that an end before it leaves the album found again.
    UnansweredWork::albumInsertMade(m_insertUpload.album, m_insertUpload.clientEmail, id, nullptr,
                                        m_insertUpload.sentFrom);
    // Only the album file that sent the upload is linked: not a Save As
    // copy made meanwhile, nor an album linked to another album by now.
    if (cp->GalvoAlbID > 0 || !MadeAlbumOwner::isSender(*cp, m_insertUpload.album, m_insertUpload.sentFrom)) {
        GalvoAccount::instance().GalvoNumberOfAlbums += 1;
        hideUploadProgress();
        Answers::notice(MadeAlbumOwner::keepForSender(m_insertUpload));
        SetupPostAuth();
        return;
    }
    albumMadeOnService(id, true, false);
}

void CCKestrixUpload::albumMadeOnService(qint64 albumId, bool countIt, bool mayHoldSpreads)
{
    cp->GalvoAlbID = albumId;
    cp->clientemail = m_clientEmail->textDefault().trimmed();
    albumname = m_albumName->textDefault();
    clientName = m_clientName->textDefault();
    clientEmail = m_clientEmail->textDefault().trimmed();
    clientPass = m_clientPassword->textDefault();
    if (countIt)
        GalvoAccount::instance().GalvoNumberOfAlbums += 1;
    ProofingForm::albumLinked(*cp);
    spreadsNewIndex = 0;
    startChain(Chain::Upload);
    m_intoHeldAlbum = mayHoldSpreads;
    scheduleStep(&CCKestrixUpload::UploadNextSpread);
}

void CCKestrixUpload::UploadNextSpread()
{
    if (!projectStillOpen()) {
        hideUploadProgress();
        endChain();
        return;
    }
    if (albumLeftTheChain())
        return;
    const int count = cp->Spreads.size();
    if (spreadsNewIndex >= count) {
        // An earlier run into this album may have left spreads in it (it
        // ended before its link was saved): what is not this album's now
        // goes, so that each spread is on the service once.
        if (m_intoHeldAlbum) {
            QStringList numbers;
            bool allNumbered = count > 0;
            for (const auto& spread : cp->Spreads) {
                numbers << QString::number(spread->GalvoSpreadNumber());
                allNumbered = allNumbered && spread->GalvoSpreadNumber() >= 1;
            }
            if (allNumbered)
                cp->cleanupGalvoSpreads(numbers.join(u','));
        }
        hideUploadProgress();
        m_canvasNew->setVisible(false);
        m_canvasExisting->setVisible(true);
        cp->needsGalvoSynch = false;
        finishChain(Chain::Upload, m_emailNew->state(), m_clientEmail, m_subject, m_body);
        return;
    }
    const int i = spreadsNewIndex;
    const QString albumName = m_albumName->textDefault();
    m_status->setText(ProofingControls::lineNaming(
        m_status, QStringLiteral("Uploading spread ") + QString::number(i + 1) + QStringLiteral(" of ")
                      + QString::number(count) + QStringLiteral(" of Album "),
        albumName, QStringLiteral(", on Galvo")));
    m_bar->setValue(percentOf(i + 1, count));
    const std::shared_ptr<Spread> spread = cp->Spreads.at(i);
    const SpreadProofImages images = SpreadUploadPictures::prepareSpreadProofImages(
        *spread, *m_chainFolder, Globals::getSafeFileName(albumName), i, cp->DPI);
    if (!images.ok()) {
        hideUploadProgress();
        showStepFault(images);
        uploadStopped();
        return;
    }
    m_sentSpread = spread;
    GalvoRequests::post(*m_socketUploadSpread,
                        GalvoRequests::addSpread(cp->GalvoAlbID, QString::fromLatin1(images.picture),
                                                 QString::fromLatin1(images.fileNames), spread->Order + 1,
                                                 GalvoAccount::instance().GalvoAdminId, images.pictureSize.width(),
                                                 images.pictureSize.height()));
}

void CCKestrixUpload::SocketUploadSpread_Done(const QString& reply)
{
    const std::shared_ptr<Spread> sent = m_sentSpread.lock();
    m_sentSpread.reset();
    if (!projectStillOpen()) {
        hideUploadProgress();
        endChain();
        return;
    }
    const QString marker = QStringLiteral("SpreadNumber=");
    const Net::ReplyVerdict verdict = GalvoRequests::verdict(m_socketUploadSpread->reply());
    if (verdict.answered() && reply.size() > marker.size() && reply.startsWith(marker, Qt::CaseInsensitive)) {
        // The number belongs to the spread that was sent, wherever it now stands.
        if (sent)
            sent->setGalvoSpreadNumber(GalvoRequests::wholeNumber(reply.mid(marker.size())));
        ++spreadsNewIndex;
        scheduleStep(&CCKestrixUpload::UploadNextSpread);
        return;
    }
    spreadNotTaken(Chain::Upload, sent, verdict, reply);
}

void CCKestrixUpload::spreadNotTaken(Chain chain, const std::shared_ptr<Spread>& sent,
                                     const Net::ReplyVerdict& verdict, const QString& reply,
                                     SpreadNumberCheck::Sent sentAs)
{
    using Sent = SpreadNumberCheck::Sent;
    // An album saved under another name meanwhile has no Sync to try again
    // with: what it can do is told instead.
    if (albumLeftTheChain())
        return;
    // The album stays linked to the album the service holds, as after
    // Cancel: the spreads sent keep their numbers and the album stays marked
    // for a sync. The panel then shows the linked album's face, whose Sync
    // Album sends every spread into that same album.
    const int count = cp->Spreads.size();
    const int done = chain == Chain::Upload ? spreadsNewIndex : spreadsSyncIndex;
    const QString spreadName = QStringLiteral("spread ") + QString::number(done + 1);
    const QString counted = wentUp(done, count);
    if (chain == Chain::Upload)
        hideUploadProgress();
    else
        hideSyncProgress();
    endChain();
    if (verdict.notDone()) {
        Answers::notice(kSpreadNotCreated + QLatin1Char(' ') + GalvoRequests::sentence(verdict.cause) + QLatin1Char(' ')
                        + counted);
        SetupPostAuth();
        return;
    }
    if (verdict.unknown()) {
        // Galvo may hold the spread without its number having come back; a
        // spread that had none is sent again as a new one, and the copy is
        // dropped by the clean-up that ends a complete sync. Asked only
        // whether Galvo holds a numbered spread, it was sent no picture.
        const bool mayBeTwice = chain == Chain::Upload || !sent || sent->GalvoSpreadNumber() < 1;
        const QString did = (sentAs == Sent::Probe ? QStringLiteral("holds ") : QStringLiteral("took ")) + spreadName;
        Answers::notice(GalvoRequests::didNotSay(did, verdict.cause) + QLatin1Char(' ')
                        + confirmedUpTo(done, count) + QStringLiteral(" Sync Album sends ") + spreadName
                        + QStringLiteral(" and the others into the same album")
                        + (mayBeTwice ? QStringLiteral("; a copy of ") + spreadName
                                            + QStringLiteral(" that Galvo may hold goes when that sync ends.")
                                      : QStringLiteral(".")));
        SetupPostAuth();
        return;
    }
    // The service refused the spread in its own words. An album removed on
    // the service refuses every spread, so syncing again could never help:
    // what the service holds is asked first.
    const qint64 albumId = cp->GalvoAlbID;
    const QString answered = GalvoRequests::serverText(reply);
    // What Galvo answered, and to what.
    QString refusal;
    if (sentAs == Sent::Probe && reply == QLatin1String("1"))
        refusal = QStringLiteral(" Galvo holds ") + spreadName
                  + QStringLiteral(" but answered \"nothing\" to its picture.");
    else if (sentAs == Sent::Probe)
        refusal = QStringLiteral(" Galvo answered \"nothing\" to ") + spreadName + QStringLiteral(", and \"") + answered
                  + QStringLiteral("\" when asked whether it holds it.");
    else if (sentAs == Sent::AsNew)
        refusal = QStringLiteral(" Galvo no longer holds ") + spreadName
                  + QStringLiteral(" under the number it had, and answered \"") + answered
                  + QStringLiteral("\" when it was sent as a new spread.");
    else
        refusal = QStringLiteral(" Galvo answered \"") + answered + QStringLiteral("\".");
    m_lookupOut = true;
    refreshBusyButtons();
    ServiceLookup::ask(albumId, this, [this, albumId, refusal, counted](const ServiceLookup::Answer& answer) {
        m_lookupOut = false;
        refreshBusyButtons();
        if (!projectStillOpen() || cp->GalvoAlbID != albumId)
            return;
        if (answer.answered && answer.album == ServiceLookup::Answer::Album::NotFound) {
            albumGoneFromService(answer.albumCount);
            return;
        }
        Answers::notice(kSpreadNotCreated + refusal + QLatin1Char(' ') + counted);
        SetupPostAuth();
    });
}

void CCKestrixUpload::albumGoneFromService(qint64 albumCount)
{
    const QString name = albumname.isEmpty() ? (cp ? cp->Name : QString()) : albumname;
    Answers::notice(GalvoRequests::albumGoneText(name));
    unlinkAlbum(albumCount >= 0 ? std::optional<qint64>(albumCount) : std::nullopt);
}

void CCKestrixUpload::uploadStopped()
{
    // The album is on the service since its insert reply and stays linked to
    // it, as after Cancel: the sent spreads keep their numbers and the album
    // stays marked for a sync. The panel then shows the linked album's face,
    // whose Sync Album sends every spread into that same album, so what the
    // message says ("try syncing again") is what the panel offers, and no
    // second album is made.
    hideUploadProgress();
    endChain();
    SetupPostAuth();
}

void CCKestrixUpload::finishChain(Chain chain, bool emailWanted, CCTextFieldSmall* to, CCTextFieldSmall* subject,
                                  WQTextArea* body)
{
    // Taken before the save, whose set-up may lay the panel out anew.
    const QString address = to->textDefault().trimmed();
    const QString subjectText = subject->textDefault();
    const QString bodyText = body->toPlainText();
    endChain();
    if (!cp->vqp.isEmpty()) {
        // A new album's link reaches its file here. One that cannot be
        // written (a read-only album, another file put at its place and kept
        // there) is said with what went up: the spreads are on Galvo all the
        // same.
        QString failure;
        if (chain == Chain::Upload && !cp->saveAtChainsEnd(&failure) && !failure.isEmpty()) {
            const int count = int(cp->Spreads.size());
            Answers::notice(QStringLiteral("Album uploaded: ") + wentUp(count, count)
                            + QStringLiteral(" Its link to that Galvo album could not be written into the album "
                                             "file: ")
                            + failure
                            + QStringLiteral(". The file does not know the Galvo album until the album is saved."));
        } else if (chain != Chain::Upload) {
            cp->saveAtChainsEnd(nullptr);
        }
        cp->GalvoUploadVQP();
    }
    if (!emailWanted) {
        leaveToEditor(true);
        return;
    }
    const int count = cp ? int(cp->Spreads.size()) : 0;
    m_chainWasUpload = chain == Chain::Upload;
    m_chainWentUp = (chain == Chain::Upload ? QStringLiteral("Album uploaded: ") : QStringLiteral("Album synced: "))
                    + wentUp(count, count);
    // No mail went (a merge tag left in the body, the photographer said not
    // to send it again, or it could not be sent): the spreads did go up, and
    // that is said, with the mail that did not go and why.
    const auto noMailWent = [&](const QString& why) {
        const QString line = m_chainWentUp + QStringLiteral(" No email went to ")
                             + (address.isEmpty() ? QStringLiteral("your client") : address) + why;
        for (QLabel* status : {m_status, m_status2})
            ProofingControls::showOutcome(status, line);
        return line;
    };
    if (hasMergeTag(bodyText)) {
        const QString line = noMailWent(QStringLiteral(": its body still holds a merge tag."));
        Answers::notice(line + QStringLiteral(" Please check your email body before sending"));
        return;
    }
    emailpostsynch = true;
    emailClient(address, subjectText, bodyText, QString());
    if (emailpostsynch)
        return; // the mail is on its way; its answer ends the chain
    Answers::notice(noMailWent(QStringLiteral(".")));
}

// --- Sync of a linked album

void CCKestrixUpload::ZSButtonPictureSynch_Action()
{
    if (m_chain != Chain::None || m_insertOut)
        return; // a sync is already running
    const QString email = m_clientEmailExisting->textDefault().trimmed();
    if (!EmailSyntax::isWellFormed(email)) {
        Answers::notice(kInvalidEmail);
        m_clientEmailExisting->TextField1()->setFocus();
        return;
    }
    saveGalvoFields(false);
    if (m_emailExisting->state()) {
        if (const QString blank =
                blankMailText(m_subjectExisting->textDefault(), m_bodyExisting->toPlainText(), true);
            !blank.isEmpty()) {
            Answers::notice(blank);
            return;
        }
    }
    if (!wm || !cp) {
        Answers::notice(kNoProject);
        return;
    }
    if (cp->vqp.isEmpty()) {
        Answers::notice(kSaveFirst);
        return;
    }
    if (!GalvoRequests::serverAddressOrTell())
        return;
    m_bar2->setValue(0);
    m_bar2->setVisible(true);
    ProofingControls::progressLine(m_status2);
    m_status2->setText(QStringLiteral("Starting Sync"));
    m_status2->setVisible(true);
    cp->needsGalvoSynch = true;
    spreadsSyncIndex = 0;
    startChain(Chain::Sync);
    scheduleStep(&CCKestrixUpload::SynchNextSpread);
}

void CCKestrixUpload::SynchNextSpread()
{
    if (!projectStillOpen()) {
        hideSyncProgress();
        endChain();
        return;
    }
    if (albumLeftTheChain())
        return;
    const int count = cp->Spreads.size();
    if (spreadsSyncIndex >= count) {
        QStringList numbers;
        bool allNumbered = count > 0;
        for (const auto& spread : cp->Spreads) {
            numbers << QString::number(spread->GalvoSpreadNumber());
            allNumbered = allNumbered && spread->GalvoSpreadNumber() >= 1;
        }
        listOfSpreadNums = numbers.join(u',');
        if (allNumbered)
            cp->cleanupGalvoSpreads(listOfSpreadNums);
        cp->needsGalvoSynch = false;
        hideSyncProgress();
        m_canvasNew->setVisible(false);
        m_canvasExisting->setVisible(true);
        finishChain(Chain::Sync, m_emailExisting->state(), m_clientEmailExisting, m_subjectExisting, m_bodyExisting);
        return;
    }
    const int i = spreadsSyncIndex;
    const QString heading = m_headingExisting->text();
    m_status2->setText(ProofingControls::lineNaming(m_status2,
                                                    QStringLiteral("Uploading spread ") + QString::number(i + 1)
                                                        + QStringLiteral(" of ") + QString::number(count)
                                                        + QStringLiteral(" of Album "),
                                                    heading));
    m_bar2->setValue(percentOf(i + 1, count));
    postSyncSpread(cp->Spreads.at(i), i, SpreadNumberCheck::Sent::Picture);
}

void CCKestrixUpload::postSyncSpread(const std::shared_ptr<Spread>& spread, int index, SpreadNumberCheck::Sent sentAs)
{
    if (albumLeftTheChain())
        return;
    const SpreadProofImages images = SpreadUploadPictures::prepareSpreadProofImages(
        *spread, *m_chainFolder, Globals::getSafeFileName(m_headingExisting->text()), index, cp->DPI);
    if (!images.ok()) {
        hideSyncProgress();
        showStepFault(images);
        endChain();
        return;
    }
    m_sentSpread = spread;
    m_sentAs = sentAs;
    GalvoRequests::post(*m_socketSyncSpread,
                        GalvoRequests::updateSpreadImage(
                            GalvoRequests::SpreadImageOrder::PanelSync, cp->GalvoAlbID, QString::fromLatin1(images.picture),
                            QString::fromLatin1(images.fileNames), spread->GalvoSpreadNumber(), spread->Order + 1,
                            GalvoAccount::instance().GalvoAdminId, images.pictureSize.width(),
                            images.pictureSize.height()));
}

void CCKestrixUpload::AskWhetherGalvoHoldsSpread()
{
    const std::shared_ptr<Spread> spread = m_checkedSpread.lock();
    if (!projectStillOpen() || !spread || !cp->Spreads.contains(spread)) {
        // Closed, or the spread deleted meanwhile: the step at the chain's
        // place goes on (or ends the chain).
        SynchNextSpread();
        return;
    }
    if (albumLeftTheChain())
        return;
    m_sentSpread = spread;
    m_sentAs = SpreadNumberCheck::Sent::Probe;
    const qint64 number = spread->GalvoSpreadNumber();
    GalvoRequests::post(*m_socketSyncSpread, GalvoRequests::updateSpreadData(cp->GalvoAlbID, number, spread->Order + 1));
}

void CCKestrixUpload::SendCheckedSpreadAsNew()
{
    const std::shared_ptr<Spread> spread = m_checkedSpread.lock();
    const qsizetype index = projectStillOpen() && spread ? cp->Spreads.indexOf(spread) : -1;
    if (index < 0) {
        SynchNextSpread();
        return;
    }
    postSyncSpread(spread, int(index), SpreadNumberCheck::Sent::AsNew);
}

void CCKestrixUpload::SocketSyncSpread_Done(const QString& reply)
{
    using Sent = SpreadNumberCheck::Sent;
    const std::shared_ptr<Spread> sent = m_sentSpread.lock();
    m_sentSpread.reset();
    const Sent sentAs = std::exchange(m_sentAs, Sent::Picture);
    if (!projectStillOpen()) {
        hideSyncProgress();
        endChain();
        return;
    }
    const QString marker = QStringLiteral("SpreadNumber=");
    const Net::ReplyVerdict verdict = GalvoRequests::verdict(m_socketSyncSpread->reply());
    if (sentAs != Sent::Picture && !sent) {
        // The spread asked about was deleted meanwhile: the chain goes on at
        // its place, which the spread after it holds now.
        scheduleStep(&CCKestrixUpload::SynchNextSpread);
        return;
    }
    const bool nothing = verdict.answered() && GalvoRequests::isWord(reply, QStringLiteral("nothing"));
    if (nothing && sent) {
        switch (SpreadNumberCheck::afterNothing(sentAs, sent->GalvoSpreadNumber())) {
        case SpreadNumberCheck::Next::AskHeld:
            m_checkedSpread = sent;
            scheduleStep(&CCKestrixUpload::AskWhetherGalvoHoldsSpread);
            return;
        case SpreadNumberCheck::Next::SendAsNew:
            // Galvo holds no spread of that number: the spread is not on
            // Galvo, whatever its file stored.
            sent->setGalvoSpreadNumber(-1);
            m_checkedSpread = sent;
            scheduleStep(&CCKestrixUpload::SendCheckedSpreadAsNew);
            return;
        case SpreadNumberCheck::Next::Refused:
            break;
        }
    }
    // Asked whether Galvo holds the spread, only "nothing" leads on; "1"
    // says it holds it, and its picture was refused.
    if (sentAs == Sent::Probe) {
        spreadNotTaken(Chain::Sync, sent, verdict, reply, sentAs);
        return;
    }
    if (verdict.answered() && !nothing) {
        if (reply.startsWith(marker, Qt::CaseInsensitive)) {
            if (sent)
                sent->setGalvoSpreadNumber(GalvoRequests::wholeNumber(reply.mid(marker.size())));
            ++spreadsSyncIndex;
            scheduleStep(&CCKestrixUpload::SynchNextSpread);
            return;
        }
        if (reply == QLatin1String("1")) {
            ++spreadsSyncIndex;
            scheduleStep(&CCKestrixUpload::SynchNextSpread);
            return;
        }
    }
    spreadNotTaken(Chain::Sync, sent, verdict, reply, sentAs);
}
