// The existing-album face's heading buttons: deleting the album on the
// proofing service (which unlinks the open album from it) and editing the
// album's details there through the details dialog.
#include "proofing/ui/CCKestrixUpload.h"

#include "app/Answers.h"
#include "app/SettingsSource.h"
#include "model/FolvaneProject.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/ProofingForm.h"
#include "proofing/ServiceLookup.h"
#include "proofing/ui/KestrixHost.h"
#include "proofing/ui/WindowEditAlbumDetails.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/controls/CCTextField.h"

void CCKestrixUpload::deleteAlbum()
{
    if (m_deleteOut)
        return; // the deletion is already asked for
    // The question names what goes: the album on Galvo, under the name the
    // face shows (an edit may have renamed it), not the album's project.
    const QString name = !albumname.isEmpty() ? albumname : cp ? cp->Name : QString();
    if (!Answers::yesNo(QStringLiteral("Are you sure you want to delete the album \"") + name
                        + QStringLiteral("\" from Galvo?")))
        return;
    GalvoAccount& account = GalvoAccount::instance();
    if (!cp || cp->GalvoAlbID < 1 || account.GalvoAdminId < 1)
        return;
    m_wheel->setVisible(true);
    m_deleteOut = true;
    refreshBusyButtons();
    GalvoRequests::post(*m_socketDeleteAlbum,
                        GalvoRequests::deleteAlbum(account.GalvoAdminId, cp->GalvoAlbID,
                                                   SettingsSource::instance().value(QStringLiteral("proofingDeleteAccessValue"))));
}

void CCKestrixUpload::SocketGalvoDeleteAlbum_Done(const QString& reply)
{
    const Net::ReplyVerdict verdict = GalvoRequests::verdict(m_socketDeleteAlbum->reply());
    const bool noWord = !verdict.answered() || GalvoRequests::isWord(reply, QStringLiteral("timed out"));
    if (noWord && !verdict.notDone() && projectStillOpen() && cp->GalvoAlbID > 0) {
        // Galvo may have removed the album though its answer never came:
        // what it holds now is asked, so that the album is never left
        // linked to an album that is gone, nor unlinked from one that is not.
        const qint64 albumId = cp->GalvoAlbID;
        const QString said = GalvoRequests::didNotSay(
            QStringLiteral("removed the album"),
            verdict.answered() ? QStringLiteral("it answered \"timed out\"") : verdict.cause);
        ServiceLookup::ask(albumId, this, [this, albumId, said](const ServiceLookup::Answer& answer) {
            deleteAnswered();
            if (!projectStillOpen() || cp->GalvoAlbID != albumId)
                return;
            if (answer.answered && answer.album == ServiceLookup::Answer::Album::NotFound) {
                Answers::notice(said + QStringLiteral(" It no longer holds it: Album removed from Galvo"));
                unlinkAlbum(answer.albumCount >= 0 ? std::optional<qint64>(answer.albumCount) : std::nullopt);
            } else if (answer.answered && answer.album == ServiceLookup::Answer::Album::Found) {
                Answers::notice(said + QStringLiteral(" It still holds it, and this album stays linked to it. Please "
                                                      "try again."));
            } else {
                Answers::notice(said + QStringLiteral(" Folvane could not ask it either: ")
                                + (answer.answered ? QStringLiteral("its reply did not describe the album") : answer.cause)
                                + QStringLiteral(". This album stays linked to it until Galvo says otherwise: press the "
                                                 "bin again to ask once more."));
            }
        });
        return;
    }
    deleteAnswered();
    if (verdict.notDone()) {
        Answers::notice(QStringLiteral("The album was not removed from Galvo: ") + verdict.cause
                        + QStringLiteral(". Please try again."));
        return;
    }
    if (GalvoRequests::isWord(reply, QStringLiteral("done"))) {
        Answers::notice(QStringLiteral("Not authorized"));
        return;
    }
    if (GalvoRequests::isWord(reply, QStringLiteral("timed out"))) {
        Answers::notice(QStringLiteral("We didn't hear back from Galvo, Try again later."));
        return;
    }
    if (!GalvoRequests::isWord(reply, QStringLiteral("completed")) && !GalvoRequests::isWord(reply, QStringLiteral("nothing"))) {
        Answers::notice(GalvoRequests::serverText(reply));
        return;
    }
    Answers::notice(QStringLiteral("Album removed from Galvo"));
    unlinkAlbum(GalvoAccount::instance().GalvoNumberOfAlbums - 1);
}

void CCKestrixUpload::deleteAnswered()
{
    m_wheel->setVisible(false);
    m_deleteOut = false;
    refreshBusyButtons();
}

void CCKestrixUpload::unlinkAlbum(std::optional<qint64> albumCount)
{
    if (projectStillOpen())
        cp->GalvoAlbID = -1;
    if (FolvaneProject* open = wm ? wm->currentProject() : nullptr)
        open->GalvoAlbID = -1;
    if (albumCount)
        GalvoAccount::instance().GalvoNumberOfAlbums = *albumCount;
    clientEmail.clear();
    clientPass.clear();
    clientName.clear();
    albumname.clear();
    for (CCTextFieldSmall* f : {m_albumName, m_clientEmail, m_clientName, m_clientPassword})
        f->setTextDefault(QString());
    ProofingForm::albumUnlinked();
    SetupPostAuth();
}

void CCKestrixUpload::ZSButtonPictureEdit_Action()
{
    auto* dialog = new WindowEditAlbumDetails(window());
    dialog->cck = this;
    dialog->TextFieldalbumname()->setTextDefault(albumname);
    dialog->TextFieldclientName()->setTextDefault(clientName);
    dialog->TextFieldclientEmail()->setTextDefault(clientEmail.trimmed());
    dialog->TextFieldClientPW()->setTextDefault(clientPass);
    dialog->show();
    dialog->raise();
}

void CCKestrixUpload::albumDetailsUpdated(const QString& newAlbumName, const QString& newClientName,
                                          const QString& newClientEmail, const QString& newClientPass)
{
    if (projectStillOpen())
        cp->clientemail = newClientEmail;
    clientEmail = newClientEmail;
    clientName = newClientName;
    clientPass = newClientPass;
    albumname = newAlbumName;
    m_albumName->setTextDefault(newAlbumName);
    m_clientName->setTextDefault(newClientName);
    m_clientEmail->setTextDefault(newClientEmail);
    m_clientPassword->setTextDefault(newClientPass);
    m_clientEmailExisting->setTextDefault(newClientEmail);
    m_headingExisting->setText(newAlbumName);
    // The kept form follows: a face set up later (the window opened again,
    // the new-album face after a removal) shows these details, not the ones
    // the service no longer holds.
    ProofingForm::detailsChanged(newAlbumName, newClientName, newClientEmail, newClientPass);
}
