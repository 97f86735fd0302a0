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
#include "proofing/ui/KestrixHost.h"
#include "proofing/ui/WindowEditAlbumDetails.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/controls/CCTextField.h"

void CCKestrixUpload::deleteAlbum()
{
    if (m_deleteOut)
        return; // the deletion is already asked for
    const QString name = cp ? cp->Name : QString();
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
    m_wheel->setVisible(false);
    m_deleteOut = false;
    refreshBusyButtons();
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
    if (projectStillOpen())
        cp->GalvoAlbID = -1;
    if (FolvaneProject* open = wm ? wm->currentProject() : nullptr)
        open->GalvoAlbID = -1;
    GalvoAccount::instance().GalvoNumberOfAlbums -= 1;
    clientEmail.clear();
    clientPass.clear();
    clientName.clear();
    albumname.clear();
    for (CCTextFieldSmall* f : {m_albumName, m_clientEmail, m_clientName, m_clientPassword})
        f->setTextDefault(QString());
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
}
