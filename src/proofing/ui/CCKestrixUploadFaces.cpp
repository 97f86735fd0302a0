// The proofing panel after sign-in: the logout link, the template pop-ups and
// the face of the open album (new or already on the service), and the form
// texts kept between openings of the proofing view.
#include "proofing/ui/CCKestrixUpload.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/JsonPath.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "proofing/AlbumNameRule.h"
#include "proofing/GalvoAccount.h"
#include "proofing/ProofingForm.h"
#include "proofing/ui/KestrixHost.h"
#include "proofing/ui/ProofSpreadList.h"
#include "render/SpreadThumbnails.h"
#include "widgets/WQTextArea.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"


#include <cmath>

namespace {

const QString kManageTemplates = QStringLiteral("Manage email templates...");

QString albumValue(const char* key)
{
    return Globals::jsonGetValue(GalvoAccount::instance().rawAdminJson, QString::fromLatin1(key),
                                 QStringLiteral("albums,0"));
}

} // namespace

QString CCKestrixUpload::photographerName() const { return GalvoAccount::instance().galvoFirstname; }

void CCKestrixUpload::SynchAlbumDetails()
{
    if (!cp || cp->GalvoAlbID < 1)
        return;
    const QString email = albumValue("clientemail");
    // An account reply that tells nothing of the album (the sign-in came
    // before the upload made it, and the upload stopped half-way) leaves the
    // details the upload gave the panel: the face that goes on with the
    // album keeps its name and the client's.
    if (email.isEmpty())
        return;
    cp->clientemail = email;
    clientEmail = email;
    clientName = albumValue("clientname");
    clientPass = albumValue("passcode");
    albumname = albumValue("albumname");
    m_clientName->setTextDefault(clientName);
    m_clientPassword->setTextDefault(clientPass);
    m_clientEmail->setTextDefault(email.trimmed());
    m_clientEmailExisting->setTextDefault(email.trimmed());
    m_albumName->setTextDefault(albumname);
}

void CCKestrixUpload::placeFace(QWidget* face)
{
    // Below the heading row: twice the heading button's top plus its height
    // plus the display scale, cut to a whole number.
    const int top = static_cast<int>(
        std::trunc(2.0 * m_heading->y() + m_heading->height() + widgetRetina()));
    face->move(0, top);
    face->setVisible(true);
    face->resize(face->width(), height() - top);
}

void CCKestrixUpload::SetupPostAuth()
{
    SynchAlbumDetails();
    buildEmailBody();
    buildEmailBodyExisting();
    m_link->setText(QStringLiteral("Logout of Galvorin"));

    Preferences* prefs = appContext().prefs;
    const QStringList names = prefs ? prefs->getSavedEmailTemplateNames() : QStringList();
    m_popup1->DeleteAllRows();
    m_popup2->DeleteAllRows();
    for (const QString& name : names) {
        m_popup1->Options << name;
        m_popup2->Options << name;
    }
    m_popup1->Options << kManageTemplates;
    m_popup1->update();
    m_popup2->Options << kManageTemplates;
    m_popup2->update();

    FolvaneProject* album = wm ? wm->currentProject() : nullptr;
    if (!album)
        return; // the album was closed while the sign-in was under way

    // With no stored template the face is still shown, subject and body
    // empty.
    auto takeTemplate = [&](ZSPopup* popup, const QString& name) {
        popup->setCurrentText(name);
        hasEmailTemplate = !name.isEmpty() && prefs;
        currentEmailTemplate = hasEmailTemplate ? prefs->getEmailTemplate(name) : EmailTemplate();
    };

    if (album->GalvoAlbID < 1) {
        takeTemplate(m_popup1, names.value(0));
        if (hasEmailTemplate) {
            loadEmailTemplate();
        } else {
            m_subject->setTextDefault(QString());
            m_body->clear();
        }
        m_albumName->setTextDefault(AlbumNameRule::stripped(album->Name));
        placeFace(m_canvasNew);
        m_canvasExisting->setVisible(false);
        loadGalvoFields(true);
        rebuildSpreadList(*album);
        return;
    }

    takeTemplate(m_popup2, names.size() >= 2 ? names.at(1) : names.value(0));
    if (hasEmailTemplate) {
        loadEmailTemplate();
        loadEmailTemplateExisting();
    } else {
        m_subject->setTextDefault(QString());
        m_body->clear();
        m_subjectExisting->setTextDefault(QString());
        m_bodyExisting->clear();
    }
    loadAlbum();
    m_headingExisting->setText(albumname);
    m_clientEmailExisting->setTextDefault(album->clientemail.trimmed());
    placeFace(m_canvasExisting);
    m_canvasNew->setVisible(false);
    loadGalvoFields(false);
}

void CCKestrixUpload::rebuildSpreadList(FolvaneProject& album)
{
    m_spreadList->DeleteAllRows();
    for (int j = 0; j < album.Spreads.size(); ++j)
        m_spreadList->addSpreadRow(SpreadRender::Thumbnail(*album.Spreads.at(j), 200, 100),
                                   QStringLiteral("Spread") + QString::number(j + 1));
}

void CCKestrixUpload::saveGalvoFields(bool newAlbumFace)
{
    ProofingForm::Texts texts;
    texts.albumName = m_albumName->textDefault();
    texts.clientName = m_clientName->textDefault();
    texts.clientPassword = m_clientPassword->textDefault();
    texts.clientEmail = (newAlbumFace ? m_clientEmail : m_clientEmailExisting)->textDefault().trimmed();
    texts.subject = (newAlbumFace ? m_subject : m_subjectExisting)->textDefault();
    texts.body = (newAlbumFace ? m_body : m_bodyExisting)->toPlainText();
    ProofingForm::save(texts);
}

void CCKestrixUpload::loadGalvoFields(bool newAlbumFace)
{
    const ProofingForm::Texts stored = ProofingForm::load();
    if (!stored.albumName.isEmpty())
        m_albumName->setTextDefault(stored.albumName);
    m_clientName->setTextDefault(stored.clientName);
    m_clientPassword->setTextDefault(stored.clientPassword);
    CCTextFieldSmall* email = newAlbumFace ? m_clientEmail : m_clientEmailExisting;
    CCTextFieldSmall* subject = newAlbumFace ? m_subject : m_subjectExisting;
    WQTextArea* body = newAlbumFace ? m_body : m_bodyExisting;
    if (!stored.clientEmail.isEmpty())
        email->setTextDefault(stored.clientEmail.trimmed());
    if (!stored.subject.isEmpty())
        subject->setTextDefault(stored.subject);
    if (!stored.body.isEmpty())
        body->setPlainText(stored.body);
}

void CCKestrixUpload::ZSButtonPicture4_Action()
{
    // A chain still running stops here: sent spreads keep their numbers and
    // the album stays marked for a sync. The photographer hears how far it
    // got, before what a stopped album insert brings.
    const StoppedAlbumInsert::Hold hold;
    m_leaving = true;
    const QString stopped = cancelledChainText();
    abandonChain();
    saveGalvoFields(true);
    if (!stopped.isEmpty())
        Answers::notice(stopped);
    if (wm)
        wm->showView(QStringLiteral("Folvane"));
    emit closeRequested();
}

void CCKestrixUpload::leave()
{
    if (m_canvasExisting->isVisible())
        ZSButtonPicture5_Action();
    else
        ZSButtonPicture4_Action();
}

void CCKestrixUpload::ZSButtonPicture5_Action()
{
    const StoppedAlbumInsert::Hold hold;
    m_leaving = true;
    const QString stopped = cancelledChainText();
    abandonChain();
    saveGalvoFields(false);
    if (!stopped.isEmpty())
        Answers::notice(stopped);
    if (wm)
        wm->showView(QStringLiteral("Folvane"));
    emit closeRequested();
}
