#include "proofing/ui/WindowEditAlbumDetails.h"

#include "app/Answers.h"
#include "app/EmailSyntax.h"
#include "model/FolvaneProject.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/AlbumNameRule.h"
#include "proofing/GalvoRequests.h"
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
    m_wheel->setVisible(false);
    m_ok->setEnabled(true);
    if (!GalvoRequests::isWord(reply, QStringLiteral("all good"))) {
        Answers::notice(QStringLiteral("We were unable to update the album.  Please try again later"));
        return;
    }
    Answers::notice(QStringLiteral("Album updated!"));
    if (cck && m_posted.size() == 4)
        cck->albumDetailsUpdated(m_posted.at(0), m_posted.at(1), m_posted.at(2), m_posted.at(3));
    close();
}
