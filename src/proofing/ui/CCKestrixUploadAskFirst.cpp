// What the Upload asks Galvo before it makes an album: what became of an
// earlier upload of this album (an answer lost, or a run that ended before
// its link was saved), or, for a first upload, which albums the account
// holds already. No album is made twice unasked, and none is linked to an
// album file other than the one whose upload made it.
#include "proofing/ui/CCKestrixUpload.h"
#include "proofing/ui/ProofingControls.h"

#include "app/Answers.h"
#include "model/FolvaneProject.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/MadeAlbumOwner.h"
#include "proofing/MadeAlbumSearch.h"
#include "proofing/UnansweredWork.h"
#include "widgets/controls/CCTextField.h"

#include <QLabel>

#include <algorithm>

namespace {

QString quoted(const QString& name) { return QLatin1Char('\'') + name + QLatin1Char('\''); }

MadeAlbumSearch::Asked searchFor(const CCKestrixUpload::UploadAsked& asked)
{
    return {asked.albumName, {asked.clientName, asked.clientEmail}};
}

// "Galvo holds an album 'Smith Wedding' for Carl (carl@client.test) that no
// album file here is linked to…"
QString alikeQuestion(const QList<ServiceLookup::ListedAlbum>& alike, const CCKestrixUpload::UploadAsked& asked)
{
    const QString client = MadeAlbumSearch::clientText(asked.clientName, asked.clientEmail);
    const bool clientKnown = std::all_of(alike.begin(), alike.end(), [](const ServiceLookup::ListedAlbum& a) {
        return a.clientName && a.clientEmail;
    });
    const QString held = alike.size() == 1 ? QStringLiteral("an album ") + quoted(asked.albumName)
                                           : QString::number(alike.size()) + QStringLiteral(" albums ")
                                                 + quoted(asked.albumName);
    return QStringLiteral("Galvo holds ") + held + (clientKnown ? QStringLiteral(" for ") + client : QString())
           + QStringLiteral(" that no album file here is linked to: it may be this album's, made by an upload whose "
                            "answer was lost or before an older copy of this file was put back. Make another album ")
           + quoted(asked.albumName) + QStringLiteral(" for ") + client
           + QStringLiteral("? What Galvo holds stays as it is.");
}

} // namespace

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
                           if (m_signInRound != round)
                               return; // signed out meanwhile: the upload ended there
                           m_lookupOut = false;
                           refreshBusyButtons();
                           if (!projectStillOpen() || cp->identity != album || cp->GalvoAlbID > 0) {
                               hideUploadProgress();
                               return;
                           }
                           if (answer.answered && answer.albumCount >= 0)
                               GalvoAccount::instance().GalvoNumberOfAlbums = answer.albumCount;
                           if (unanswered) {
                               hideUploadProgress();
                               decideOnEarlierUpload(*unanswered, answer, asked);
                               return;
                           }
                           insertAfterLooking(answer, asked, alreadyAsked);
                       });
}

void CCKestrixUpload::insertAfterLooking(const ServiceLookup::Answer& answer, const UploadAsked& asked,
                                         bool alreadyAsked)
{
    // What Galvo lists now is what it held before the insert is sent. When
    // it could not be asked now, the listing of this run's sign-in stands
    // for it.
    const std::optional<QList<ServiceLookup::ListedAlbum>> listed =
        answer.answered ? answer.albums : ServiceLookup::listedAlbums(GalvoAccount::instance().rawAdminJson);
    QList<qint64> held;
    if (listed) {
        for (const ServiceLookup::ListedAlbum& a : *listed)
            held << a.id;
        const QList<ServiceLookup::ListedAlbum> alike = MadeAlbumSearch::unclaimedAlike(
            *listed, searchFor(asked), MadeAlbumOwner::claimedElsewhere(cp, cp->identity));
        if (!alike.isEmpty() && !alreadyAsked) {
            // Nothing is under way while the photographer decides.
            hideUploadProgress();
            const QString album = cp->identity;
            if (!Answers::yesNo(alikeQuestion(alike, asked)))
                return;
            if (!projectStillOpen() || cp->identity != album || cp->GalvoAlbID > 0 || m_insertOut
                || m_chain != Chain::None || m_lookupOut)
                return;
        }
    }
    m_insertUpload = {cp->identity,       asked.albumName, asked.clientName, asked.clientEmail,
                      QDateTime::currentDateTimeUtc(), held, cp->vqp};
    QString problem;
    if (!UnansweredWork::albumInsertSending({cp->identity, QString(), asked.albumName,
                                             {asked.clientName, asked.clientEmail}, m_insertUpload.sentUtc, held,
                                             listed.has_value(), 0, cp->vqp},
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
                                            const ServiceLookup::Answer& answer, const UploadAsked& asked)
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
    if (named)
        finding = MadeAlbumSearch::findNamed(unanswered, answer, searchFor(asked));
    else if (answer.answered)
        finding = MadeAlbumSearch::find(unanswered, answer.albums, searchFor(asked),
                                        MadeAlbumOwner::claimedElsewhere(cp, album));
    else
        finding.why = QStringLiteral("Folvane could not ask it now: ") + answer.cause;
    const QString name = quoted(unanswered.albumName);
    const QString newName = quoted(asked.albumName);
    const QString madeAt = named ? QStringLiteral(" at an earlier upload of this album")
                                 : QStringLiteral(" at the upload whose answer was lost");
    if (finding.kind == Kind::Made) {
        // A copy of the album's file made outside Folvane holds the same
        // identity: the photographer says which file the album is.
        if (MadeAlbumOwner::anotherFileHoldsIt(*cp, album, unanswered.sentFrom)) {
            const QString question =
                QStringLiteral("Galvo made the album ") + name + QStringLiteral(" for ")
                + MadeAlbumSearch::clientText(unanswered.client.name, unanswered.client.email)
                + QStringLiteral(" at the upload sent from ") + MadeAlbumOwner::fileText(unanswered.sentFrom)
                + QStringLiteral(", and that file holds this same album too (a copy made outside Folvane). Link the "
                                 "album Galvo made to this file, ")
                + cp->vqp + QStringLiteral(", and send its spreads into it? The other file then stays unlinked.");
            if (!Answers::yesNo(question) || !stillThisAlbum())
                return; // the record stays, for whichever file uploads next
        }
        // Galvo's own data proves it: the upload goes on into it, and the
        // record holds it until the link is saved.
        UnansweredWork::albumInsertMade(album, unanswered.client.email, finding.albumId);
        Answers::notice(QStringLiteral("Galvo made the album ") + name + madeAt
                        + (named ? QStringLiteral(", which ended before the link to it was saved") : QString())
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
        question = QStringLiteral("Galvo did not say whether it made the album ") + name + madeAt
                   + QStringLiteral(", and ") + finding.why
                   + QStringLiteral(". Upload all the same? If Galvo made it, the album will be on Galvo twice.");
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
        UnansweredWork::albumInsertSettled(album, unanswered.projectFile, unanswered.client.email);
    if (stillThisAlbum())
        ZSButtonPictureUpload_Action();
    m_makeAnew = false;
    m_madeAnewAsked = false;
}
