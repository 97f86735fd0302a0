#include "proofing/ui/WindowEditAlbumDetails.h"

#include "app/Answers.h"
#include "app/EmailSyntax.h"
#include "model/FolvaneProject.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/AlbumNameRule.h"
#include "proofing/GalvoRequests.h"
#include "proofing/ServiceLookup.h"
#include "proofing/ui/CCKestrixUpload.h"
#include "proofing/ui/ProofingControls.h"
#include "ui/WindowKeyboard.h"
#include "widgets/ProgressWheel.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/SystemBeep.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

const QColor kCaption(184, 184, 184);
const QString kNotUpdated = QStringLiteral("We were unable to update the album.  Please try again later");

CCTextField* row(QWidget* parent, const char* labelName, const char* fieldName, const QString& caption, int top)
{
    ProofingControls::label(parent, labelName, QRect(36, top + 6, 120, 20), caption, 11, kCaption);
    auto* f = new CCTextField(parent);
    f->setObjectName(QString::fromLatin1(fieldName));
    f->setGeometry(160, top, 304, 30);
    return f;
}

} // namespace

WindowEditAlbumDetails::WindowEditAlbumDetails(QWidget* parent)
    : QDialog(parent)
{
    ProofingControls::frameSheet(this, "WindowEditAlbumDetails", QStringLiteral("Update Album Details"), QSize(600, 384));
    ProofingControls::label(this, "Label6", QRect(60, 30, 400, 24), QStringLiteral("Edit Album Details"), 13,
                            QColor(51, 51, 51), true);
    m_albumName = row(this, "Label2", "TextFieldalbumname", QStringLiteral("Album Name"), 80);
    m_clientName = row(this, "Label3", "TextFieldclientName", QStringLiteral("Client Name"), 130);
    m_clientEmail = row(this, "Label4", "TextFieldclientEmail", QStringLiteral("Client Email"), 180);
    m_clientPassword = row(this, "Label5", "TextFieldClientPW", QStringLiteral("Client Password"), 230);
    m_clientPassword->setPasswordField(true); // hidden; its eye shows it
    m_cancel = ProofingControls::pictureButton(this, "WQButtonCancel1", QRect(212, 300, 120, 33), "greycancel");
    m_ok = ProofingControls::pictureButton(this, "WQButtonEditAlbum", QRect(344, 300, 120, 33), "greyok");
    m_wheel = new ProgressWheel(this);
    m_wheel->setObjectName(QStringLiteral("ProgressWheel1"));
    m_wheel->setGeometry(60, 308, 16, 16);
    m_wheel->setVisible(false);
    m_socket = std::make_unique<HttpCURLSMBS>();
    m_socket->setObjectName(QStringLiteral("SocketGalvoEditAlbumDetails"));

    connect(m_albumName, &CCTextFieldBase::TextChanged, this, &WindowEditAlbumDetails::TextFieldalbumname_TextChanged);
    connect(m_cancel, &ZSButtonPicture::Action, this, &WindowEditAlbumDetails::WQButtonCancel1_Action);
    connect(m_ok, &ZSButtonPicture::Action, this, &WindowEditAlbumDetails::WQButtonEditAlbum_Action);
    connect(m_socket.get(), &HttpCURLSMBS::Done, this, &WindowEditAlbumDetails::SocketGalvoEditAlbumDetails_Done);
    QWidget::setTabOrder(m_albumName->TextField1(), m_clientName->TextField1());
    QWidget::setTabOrder(m_clientName->TextField1(), m_clientEmail->TextField1());
    QWidget::setTabOrder(m_clientEmail->TextField1(), m_clientPassword->TextField1());
    WindowKeyboard::adopt(this, {.escape = [this] { WQButtonCancel1_Action(); }});
}

WindowEditAlbumDetails::~WindowEditAlbumDetails()
{
    // A reply still out must not reach a dialog that is gone.
    m_socket->disconnect(this);
    m_socket.release()->dropWhenDone();
}

void WindowEditAlbumDetails::keyPressEvent(QKeyEvent* event)
{
    if (!ProofingControls::swallowEscape(event))
        QDialog::keyPressEvent(event);
}

void WindowEditAlbumDetails::TextFieldalbumname_TextChanged()
{
    if (const auto step = AlbumNameRule::step(m_albumName->textDefault())) {
        Answers::notice(step->message);
        m_albumName->setTextDefault(step->cleaned);
    }
}

void WindowEditAlbumDetails::WQButtonEditAlbum_Action()
{
    if (!m_wheel->isHidden())
        return; // the edit is already on its way
    if (!EmailSyntax::isWellFormed(m_clientEmail->textDefault())) {
        Answers::notice(QStringLiteral("Invalid Email"));
        m_clientEmail->TextField1()->setFocus();
        return;
    }
    albumUpdate();
}

void WindowEditAlbumDetails::albumUpdate()
{
    FolvaneProject* album = cck ? cck->cp : nullptr;
    if (!album || album->GalvoAlbID < 1) {
        SystemBeep::beep();
        return;
    }
    const QString name = m_clientName->textDefault();
    const QString email = m_clientEmail->textDefault().trimmed();
    const QString password = m_clientPassword->textDefault();
    const QString albumName = m_albumName->textDefault();
    if (name.isEmpty() || email.isEmpty() || password.isEmpty() || albumName.isEmpty()) {
        Answers::notice(QStringLiteral("All Fields are Required."));
        return;
    }
    if (!GalvoRequests::serverAddressOrTell())
        return;
    m_wheel->setVisible(true);
    m_ok->setEnabled(false);
    m_posted = {albumName, name, email, password};
    GalvoRequests::post(*m_socket, GalvoRequests::editAlbumDetails(album->GalvoAlbID, password, name, email, albumName));
}

void WindowEditAlbumDetails::SocketGalvoEditAlbumDetails_Done(const QString& reply)
{
    const Net::ReplyVerdict verdict = GalvoRequests::verdict(m_socket->reply());
    if (verdict.answered() && GalvoRequests::isWord(reply, QStringLiteral("all good"))) {
        confirmed(QStringLiteral("Album updated!"));
        return;
    }
    if (verdict.notDone() || !cck || !cck->cp || cck->cp->GalvoAlbID < 1) {
        editEnded();
        Answers::notice(kNotUpdated + (verdict.notDone() ? QStringLiteral(": ") + verdict.cause : QString()));
        return;
    }
    // Galvo may hold the new details though its answer never came, or may
    // have refused because the album is gone: what it holds is asked, and
    // the panel shows that.
    const qint64 albumId = cck->cp->GalvoAlbID;
    const QString cause = verdict.unknown() ? verdict.cause : QString();
    ServiceLookup::ask(albumId, this, [this, albumId, cause](const ServiceLookup::Answer& answer) {
        using Album = ServiceLookup::Answer::Album;
        if (!cck || !cck->cp || cck->cp->GalvoAlbID != albumId) {
            editEnded();
            return;
        }
        if (answer.answered && answer.album == Album::NotFound) {
            editEnded();
            QPointer<CCKestrixUpload> panel = cck;
            close();
            if (panel)
                panel->albumGoneFromService(answer.albumCount);
            return;
        }
        if (answer.answered && answer.album == Album::Found) {
            const bool isNew = m_posted.size() == 4 && answer.albumName == m_posted.at(0)
                               && answer.clientName == m_posted.at(1)
                               && answer.clientEmail.trimmed().compare(m_posted.at(2), Qt::CaseInsensitive) == 0
                               && answer.passcode == m_posted.at(3);
            if (isNew) {
                confirmed(cause.isEmpty() ? QStringLiteral("Album updated!")
                                          : QStringLiteral("Galvo did not confirm the update: ") + cause
                                                + QStringLiteral(". It holds the new details all the same: Album "
                                                                 "updated!"));
                return;
            }
            editEnded();
            // The panel shows what the service holds, whatever it showed.
            cck->albumDetailsUpdated(answer.albumName, answer.clientName, answer.clientEmail.trimmed(),
                                     answer.passcode);
            Answers::notice(cause.isEmpty() ? kNotUpdated
                                            : QStringLiteral("Galvo did not confirm the update: ") + cause
                                                  + QStringLiteral(". It still holds the details it had, which the "
                                                                   "proofing window now shows. Please try again "
                                                                   "later"));
            return;
        }
        editEnded();
        if (cause.isEmpty()) {
            Answers::notice(kNotUpdated);
            return;
        }
        Answers::notice(GalvoRequests::didNotSay(QStringLiteral("updated the album"), cause)
                        + QStringLiteral(" Folvane could not ask it either: ")
                        + (answer.answered ? QStringLiteral("its reply did not describe the album") : answer.cause)
                        + QStringLiteral(". The details shown are read from Galvo again when the proofing window "
                                         "opens next."));
    });
}

void WindowEditAlbumDetails::editEnded()
{
    m_wheel->setVisible(false);
    m_ok->setEnabled(true);
}

void WindowEditAlbumDetails::confirmed(const QString& message)
{
    editEnded();
    Answers::notice(message);
    if (cck && m_posted.size() == 4)
        cck->albumDetailsUpdated(m_posted.at(0), m_posted.at(1), m_posted.at(2), m_posted.at(3));
    close();
}
