// What the Upload asks Galvo before it makes an album: what became of an
// earlier upload of this album (an answer lost, or a run that ended before
// its link was saved), or, for a first upload, which albums the account
// holds already. No album is made twice unasked, and none is linked to an
// album file other than the one whose upload made it.
#include "proofing/ui/CCKestrixUpload.h"
#include "proofing/ui/ProofingControls.h"

#include "app/Answers.h"
#include "app/LooksBeside.h"
#include "model/FolvaneProject.h"
#include "model/ProjectFileIdentity.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/MadeAlbumOwner.h"
#include "proofing/MadeAlbumSearch.h"
#include "proofing/UnansweredWork.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/VQCheckBox.h"

#include <QLabel>

#include <algorithm>

namespace {

QString quoted(const QString& name) { return QLatin1Char('\'') + name + QLatin1Char('\''); }

MadeAlbumSearch::Asked searchFor(const CCKestrixUpload::UploadAsked& asked)
{
    return {asked.albumName, {asked.clientName, asked.clientEmail}};
}

bool clientsKnown(const QList<ServiceLookup::ListedAlbum>& albums)
{
    return std::all_of(albums.begin(), albums.end(),
                       [](const ServiceLookup::ListedAlbum& a) { return a.clientName && a.clientEmail; });
}

// "an album 'Smith Wedding' for Carl (carl@client.test)", "2 albums
// 'Smith Wedding'"
QString heldAlbums(const QList<ServiceLookup::ListedAlbum>& albums, const CCKestrixUpload::UploadAsked& asked)
{
    const QString held = albums.size() == 1 ? QStringLiteral("an album ") + quoted(asked.albumName)
                                            : QString::number(albums.size()) + QStringLiteral(" albums ")
                                                  + quoted(asked.albumName);
    return held
           + (clientsKnown(albums)
                  ? QStringLiteral(" for ") + MadeAlbumSearch::clientText(asked.clientName, asked.clientEmail)
                  : QString());
}

// What going on into an album replaces there: " in place of the 2 spreads
// it holds".
QString inPlaceOf(const ServiceLookup::ListedAlbum& album)
{
    if (!album.spreadCount)
        return QStringLiteral(", in place of whatever it holds");
    if (*album.spreadCount == 0)
        return QString();
    return *album.spreadCount == 1 ? QStringLiteral(", in place of the 1 spread it holds")
                                   : QStringLiteral(", in place of the %1 spreads it holds").arg(*album.spreadCount);
}

// What the end of going on into an album Galvo holds sends the client: the
// mail of an upload, which the client may have had for that album before.
QString mailAtTheEnd(bool emailWanted, const QString& client)
{
    return emailWanted ? QStringLiteral(", then emails ") + client + QStringLiteral(" that the album has been uploaded")
                       : QString();
}

const QString kIntoIt = QStringLiteral("Upload Into It");
const QString kMakeAnother = QStringLiteral("Make Another");
const QString kCancel = QStringLiteral("Cancel");

} // namespace

CCKestrixUpload::AlikeChoice CCKestrixUpload::askAboutAlike(const QList<ServiceLookup::ListedAlbum>& alike,
                                                            const QList<MadeAlbumOwner::Claim>& claims,
                                                            const UploadAsked& asked)
{
    const QList<qint64> claimed = MadeAlbumOwner::claimedIds(claims);
    QList<ServiceLookup::ListedAlbum> unclaimed, held;
    for (const ServiceLookup::ListedAlbum& a : alike)
        (claimed.contains(a.id) ? held : unclaimed) << a;
    const QString client = MadeAlbumSearch::clientText(asked.clientName, asked.clientEmail);
    const QString another = QStringLiteral("Make Another makes another album ") + quoted(asked.albumName)
                            + QStringLiteral(" for ") + client + QStringLiteral(", for this album file");
    Question q;
    q.kind = Question::Kind::Buttons;
    if (!unclaimed.isEmpty()) {
        // None of the files and records Folvane knows of holds it: it may
        // be this album's, whose link was lost.
        q.text = QStringLiteral("Galvo holds ") + heldAlbums(unclaimed, asked)
                 + QStringLiteral(" that no album file Folvane knows of is linked to: it may be this album's, made by "
                                  "an upload whose answer was lost or before an older copy of this file was put back.");
        if (unclaimed.size() == 1) {
            q.buttons = {kIntoIt, kMakeAnother, kCancel};
            q.explanation = QStringLiteral("Upload Into It links this album to it and sends its spreads into it")
                            + inPlaceOf(unclaimed.first()) + mailAtTheEnd(m_emailNew->state(), client)
                            + QStringLiteral("; ") + another
                            + QStringLiteral("; Cancel sends nothing.");
        } else {
            q.buttons = {kMakeAnother, kCancel};
            q.explanation = another + QStringLiteral("; Cancel sends nothing.");
        }
    } else {
        // Another file or record holds each of them: a second album of
        // this name for this client is made only when asked for.
        QStringList whose;
        for (const ServiceLookup::ListedAlbum& a : std::as_const(held))
            for (const MadeAlbumOwner::Claim& claim : claims)
                if (claim.albumId == a.id) {
                    whose << (held.size() == 1 ? QString() : QStringLiteral("one "))
                                 + MadeAlbumOwner::heldText(claim);
                    break;
                }
        q.text = QStringLiteral("Galvo holds ") + heldAlbums(held, asked)
                 + (held.size() == 1 ? QStringLiteral(" ") + whose.first() + QLatin1Char('.')
                                     : QStringLiteral(": ") + whose.join(QStringLiteral("; ")) + QLatin1Char('.'));
        q.buttons = {kMakeAnother, kCancel};
        q.explanation = another + QStringLiteral(", and what Galvo holds stays as it is; Cancel sends nothing.");
    }
    const Answer a = Answers::ask(q);
    const QString chosen = a.button >= 0 ? q.buttons.value(a.button) : QString();
    if (chosen == kIntoIt)
        return {unclaimed.first().id, false};
    if (chosen == kMakeAnother)
        return {0, false};
    return {0, true};
}

void CCKestrixUpload::uploadIntoHeldAlbum(qint64 albumId, const UploadAsked& asked, const QList<qint64>& held,
                                          bool listed)
{
    // Written before anything goes, as an insert's record: a kill before
    // the link is saved leaves the album found again, not made a second
    // time.
    QString problem;
    if (!UnansweredWork::albumInsertSending({cp->identity, QString(), asked.albumName,
                                             {asked.clientName, asked.clientEmail}, QDateTime::currentDateTimeUtc(),
                                             held, listed, albumId, cp->recordsFile()},
                                            &problem)) {
        Answers::notice(QStringLiteral("Nothing was uploaded: Folvane could not write down that this album is going "
                                       "into the album Galvo holds (")
                        + problem + QStringLiteral("), and without that a stop before the end could leave it unknown."));
        return;
    }
    cp->needsGalvoSynch = true;
    showUploadStarting(asked.albumName);
    albumMadeOnService(albumId, false, true);
}

void CCKestrixUpload::askGalvoFirst(const std::optional<UnansweredWork::AlbumInsert>& unanswered,
                                    const UploadAsked& asked)
{
    m_lookupOut = true;
    refreshBusyButtons();
    if (unanswered) {
        ProofingControls::progressLine(m_status);
        m_status->setText(ProofingControls::lineNaming(
            m_status, QStringLiteral("Asking Galvo whether it made the album '"), unanswered->albumName,
            QStringLiteral("'")));
        m_status->setVisible(true);
    } else {
        showUploadStarting(asked.albumName);
    }
    const QString album = cp->identity;
    const int round = m_signInRound;
    const bool alreadyAsked = std::exchange(m_madeAnewAsked, false);
    ServiceLookup::ask(unanswered ? unanswered->made : 0, this,
                       [this, unanswered, asked, album, round, alreadyAsked](const ServiceLookup::Answer& answer) {
                           if (!lookEndedForTheUpload(round, album))
                               return;
                           if (answer.answered && answer.albumCount >= 0)
                               GalvoAccount::instance().GalvoNumberOfAlbums = answer.albumCount;
                           lookAtTheFilesThen(answer, unanswered, asked, alreadyAsked);
                       });
}

bool CCKestrixUpload::lookEndedForTheUpload(int round, const QString& album)
{
    if (m_signInRound != round)
        return false; // signed out meanwhile: the upload ended there
    m_lookupOut = false;
    refreshBusyButtons();
    if (!projectStillOpen() || cp->identity != album || cp->GalvoAlbID > 0) {
        hideUploadProgress();
        return false;
    }
    return true;
}

std::optional<QList<ServiceLookup::ListedAlbum>> CCKestrixUpload::listedNow(const ServiceLookup::Answer& answer)
{
    // What Galvo lists now is what it held before the insert is sent. When
    // it could not be asked now, the listing of this run's sign-in stands
    // for it.
    return answer.answered ? answer.albums : ServiceLookup::listedAlbums(GalvoAccount::instance().rawAdminJson);
}

void CCKestrixUpload::lookAtTheFilesThen(const ServiceLookup::Answer& answer,
                                         const std::optional<UnansweredWork::AlbumInsert>& unanswered,
                                         const UploadAsked& asked, bool alreadyAsked)
{
    // The claims are looked for where the question asks them: for an earlier
    // upload whose answer was lost, among what Galvo lists now; for a first
    // upload, when Galvo holds albums alike and the photographer has not
    // just asked for another.
    std::optional<QList<ServiceLookup::ListedAlbum>> claimsAmong;
    if (unanswered) {
        if (unanswered->made <= 0 && answer.answered)
            claimsAmong = answer.albums;
    } else if (const std::optional<QList<ServiceLookup::ListedAlbum>> listed = listedNow(answer);
               listed && !alreadyAsked && !MadeAlbumSearch::alike(*listed, searchFor(asked)).isEmpty()) {
        claimsAmong = listed;
    }
    m_lookupOut = true;
    refreshBusyButtons();
    const MadeAlbumOwner::Seen seen = MadeAlbumOwner::seenNow(cp);
    const QString album = cp->identity;
    const QString file = cp->recordsFile();
    const QString sentFrom = unanswered ? unanswered->sentFrom : QString();
    const int round = m_signInRound;
    m_filesWait->start();
    LooksBeside::inTurnHandingBack<FilesLooked>(
        this,
        [seen, album, file, sentFrom, claimsAmong, checkCopy = unanswered.has_value()]() -> std::optional<FilesLooked> {
            FilesLooked looked;
            if (claimsAmong)
                looked.claims = MadeAlbumOwner::claimsElsewhere(seen, album, *claimsAmong);
            looked.anotherFileHoldsIt = checkCopy && MadeAlbumOwner::anotherFileHoldsIt(file, album, sentFrom);
            return looked;
        },
        []() -> std::optional<FilesLooked> { return FilesLooked{std::nullopt, false, true}; },
        [this, answer, unanswered, asked, alreadyAsked, album, round](FilesLooked looked) {
            m_filesWait->stop();
            if (!lookEndedForTheUpload(round, album))
                return;
            if (looked.ranOut) {
                hideUploadProgress();
                Answers::notice(QStringLiteral("Nothing was uploaded: there was not enough memory to look at the "
                                               "album files Folvane knows of. Try closing any running programs, then "
                                               "upload again."));
                return;
            }
            if (unanswered) {
                hideUploadProgress();
                decideOnEarlierUpload(*unanswered, answer, asked, looked);
                return;
            }
            insertAfterLooking(answer, asked, alreadyAsked, looked);
        });
}

void CCKestrixUpload::insertAfterLooking(const ServiceLookup::Answer& answer, const UploadAsked& asked,
                                         bool alreadyAsked, const FilesLooked& looked)
{
    const std::optional<QList<ServiceLookup::ListedAlbum>> listed = listedNow(answer);
    QList<qint64> held;
    if (listed) {
        for (const ServiceLookup::ListedAlbum& a : *listed)
            held << a.id;
        const QList<ServiceLookup::ListedAlbum> alike = MadeAlbumSearch::alike(*listed, searchFor(asked));
        if (!alike.isEmpty() && !alreadyAsked) {
            // Nothing is under way while the photographer decides.
            hideUploadProgress();
            const QString album = cp->identity;
            const AlikeChoice choice =
                askAboutAlike(alike, looked.claims.value_or(QList<MadeAlbumOwner::Claim>()), asked);
            if (choice.stop || !projectStillOpen() || cp->identity != album || cp->GalvoAlbID > 0 || m_insertOut
                || m_chain != Chain::None || m_lookupOut)
                return;
            if (choice.into > 0) {
                uploadIntoHeldAlbum(choice.into, asked, held, true);
                return;
            }
        }
    }
    // Kept as its record keeps it: the file opened, its links followed.
    m_insertUpload = {cp->identity,       asked.albumName, asked.clientName, asked.clientEmail,
                      QDateTime::currentDateTimeUtc(), held, ProjectFileIdentity::pathKey(cp->recordsFile())};
    QString problem;
    if (!UnansweredWork::albumInsertSending({cp->identity, QString(), asked.albumName,
                                             {asked.clientName, asked.clientEmail}, m_insertUpload.sentUtc, held,
                                             listed.has_value(), 0, cp->recordsFile()},
                                            &problem)) {
        hideUploadProgress();
        Answers::notice(QStringLiteral("The album was not uploaded: Folvane could not write down that it is sending "
                                       "it (")
                        + problem
                        + QStringLiteral("), and without that it could not tell, should Galvo's answer be lost, "
                                         "whether Galvo made the album. Nothing was sent."));
        return;
    }
    cp->needsGalvoSynch = true;
    showUploadStarting(asked.albumName);
    m_insertOut = true;
    refreshBusyButtons();
    GalvoRequests::post(*m_socketInsertAlbum,
                        GalvoRequests::createAlbum(GalvoAccount::instance().GalvoAdminId, asked.albumName,
                                                   asked.clientEmail, asked.passcode, asked.clientName));
}

void CCKestrixUpload::decideOnEarlierUpload(const UnansweredWork::AlbumInsert& unanswered,
                                            const ServiceLookup::Answer& answer, const UploadAsked& asked,
                                            const FilesLooked& looked)
{
    using Kind = MadeAlbumSearch::Finding::Kind;
    const QString album = cp->identity;
    const int round = m_signInRound;
    const auto stillThisAlbum = [&] {
        return m_signInRound == round && projectStillOpen() && cp->identity == album && cp->GalvoAlbID <= 0;
    };
    // The answer to that upload named its album: Galvo is asked about that
    // album; otherwise the listings before and now tell.
    const bool named = unanswered.made > 0;
    MadeAlbumSearch::Finding finding;
    if (named) {
        finding = MadeAlbumSearch::findNamed(unanswered, answer, searchFor(asked));
    } else if (answer.answered) {
        const QList<MadeAlbumOwner::Claim> claims = looked.claims.value_or(QList<MadeAlbumOwner::Claim>());
        QList<qint64> claimed;
        QList<MadeAlbumSearch::LostElsewhere> anothersLost;
        for (const MadeAlbumOwner::Claim& claim : claims)
            if (claim.by != MadeAlbumOwner::Claim::By::MayHaveMade)
                claimed << claim.albumId;
            else
                anothersLost << MadeAlbumSearch::LostElsewhere{claim.albumId, claim.file};
        finding = MadeAlbumSearch::find(unanswered, answer.albums, searchFor(asked), claimed, anothersLost);
    } else
        finding.why = QStringLiteral("Folvane could not ask it now: ") + answer.cause;
    const QString name = quoted(unanswered.albumName);
    const QString newName = quoted(asked.albumName);
    const QString madeAt = named ? QStringLiteral(" at an earlier upload of this album")
                                 : QStringLiteral(" at the upload whose answer was lost");
    if (finding.kind == Kind::Made) {
        // An album Galvo listed before the upload began was not made by it:
        // the photographer sent this album into it (Upload Into It).
        const bool heldBefore = named && unanswered.listedBefore && unanswered.heldBefore.contains(unanswered.made);
        // A copy of the album's file made outside Folvane holds the same
        // identity: the photographer says which file the album is.
        if (looked.anotherFileHoldsIt) {
            const QString client = MadeAlbumSearch::clientText(unanswered.client.name, unanswered.client.email);
            Question q;
            q.kind = Question::Kind::Buttons;
            q.text = (heldBefore ? QStringLiteral("The upload sent from ")
                                       + MadeAlbumOwner::fileText(unanswered.sentFrom)
                                       + QStringLiteral(" went into the album ") + name + QStringLiteral(" for ")
                                       + client + QStringLiteral(" that Galvo holds")
                                 : QStringLiteral("Galvo made the album ") + name + QStringLiteral(" for ") + client
                                       + QStringLiteral(" at the upload sent from ")
                                       + MadeAlbumOwner::fileText(unanswered.sentFrom))
                     + QStringLiteral(", and that file holds this same album too.");
            q.buttons = {QStringLiteral("Link It Here"), kMakeAnother, kCancel};
            const QString theAlbum = heldBefore ? QStringLiteral("that album") : QStringLiteral("the album Galvo made");
            q.explanation = QStringLiteral("Link It Here links ") + theAlbum + QStringLiteral(" to this file, ")
                            + cp->recordsFile()
                            + QStringLiteral(", and sends its spreads into it")
                            + mailAtTheEnd(m_emailNew->state(),
                                           MadeAlbumSearch::clientText(asked.clientName, asked.clientEmail))
                            + QStringLiteral("; the other file then stays unlinked. Make Another makes another album ")
                            + newName + QStringLiteral(" for ")
                            + MadeAlbumSearch::clientText(asked.clientName, asked.clientEmail)
                            + QStringLiteral(" for this file, and ") + theAlbum
                            + QStringLiteral(" stays the other file's. Cancel sends nothing.");
            const int chosen = Answers::ask(q).button;
            if (!stillThisAlbum() || chosen < 0 || chosen > 1)
                return; // the record stays, for whichever file uploads next
            if (chosen == 1) {
                // The record stays the other file's.
                m_makeAnew = true;
                m_madeAnewAsked = true;
                ZSButtonPictureUpload_Action();
                m_makeAnew = false;
                m_madeAnewAsked = false;
                return;
            }
        }
        // Galvo's own data proves it: the upload goes on into it, and the
        // record holds it until the link is saved.
        UnansweredWork::albumInsertMade(album, unanswered.client.email, finding.albumId, nullptr,
                                        unanswered.sentFrom);
        Answers::notice((heldBefore ? QStringLiteral("The earlier upload of this album into the album ") + name
                                          + QStringLiteral(" Galvo holds ended before the link to it was saved")
                                    : QStringLiteral("Galvo made the album ") + name + madeAt
                                          + (named ? QStringLiteral(", which ended before the link to it was saved")
                                                   : QString()))
                        + QStringLiteral(". This album is linked to it now, and the spreads go up into it: no second "
                                         "album is made."));
        if (!stillThisAlbum())
            return;
        cp->needsGalvoSynch = true;
        showUploadStarting(m_albumName->textDefault());
        albumMadeOnService(finding.albumId, false, named);
        return;
    }
    QString question;
    if (finding.kind == Kind::MadeForAnotherUpload)
        question = QStringLiteral("Galvo made the album ") + name + madeAt + QStringLiteral(", but ") + finding.why
                   + QStringLiteral(". Make a new album ") + newName + QStringLiteral(" for ")
                   + MadeAlbumSearch::clientText(asked.clientName, asked.clientEmail)
                   + QStringLiteral("? The album Galvo made stays on Galvo as it is.");
    else if (finding.kind == Kind::Differs)
        question = QStringLiteral("Galvo did not say whether it made the album ") + name + madeAt
                   + QStringLiteral(", and ") + finding.why + QStringLiteral(". Make a new album ") + newName
                   + QStringLiteral("? What Galvo holds stays as it is.");
    else if (finding.kind == Kind::CannotTell && named)
        question = QStringLiteral("Galvo made the album ") + name + madeAt + QStringLiteral(", and ") + finding.why
                   + QStringLiteral(". Upload all the same? If Galvo still holds it, the album will be on Galvo twice.");
    else if (finding.kind == Kind::CannotTell)
        // Where the albums that fit may all be other files' uploads', the
        // album this one's made may be gone from Galvo since: only one of
        // them being this album's makes a new one a second.
        question = QStringLiteral("Galvo did not say whether it made the album ") + name + madeAt
                   + QStringLiteral(", and ") + finding.why + QStringLiteral(". Upload all the same? ")
                   + (finding.anothersOnly == 1
                          ? QStringLiteral("If that album is the one this album's lost upload made, this album will "
                                           "be on Galvo twice.")
                      : finding.anothersOnly > 1
                          ? QStringLiteral("If one of them is the one this album's lost upload made, this album will "
                                           "be on Galvo twice.")
                          : QStringLiteral("If Galvo made it, the album will be on Galvo twice."));
    // No album is linked on a name or a time: without a proof, only the
    // photographer's Yes makes a new one. A No keeps the record, and the
    // next Upload asks Galvo again.
    if (!question.isEmpty()) {
        if (!Answers::yesNo(question))
            return;
        m_madeAnewAsked = true;
    }
    // None of its albums is that upload's (or the photographer wants the
    // album all the same): it is made now. The album the insert made for
    // another name or client stays that upload's record, for the upload
    // that asks for it.
    if (finding.kind == Kind::MadeForAnotherUpload)
        m_makeAnew = true;
    else
        UnansweredWork::albumInsertSettled(album, unanswered.projectFile, unanswered.client.email,
                                           unanswered.sentFrom);
    if (stillThisAlbum())
        ZSButtonPictureUpload_Action();
    m_makeAnew = false;
    m_madeAnewAsked = false;
}
