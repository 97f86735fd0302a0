#include "proofing/ui/WindowGalvoLogin.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/PasswordCipher.h"
#include "prefs/Preferences.h"
#include "proofing/ProofingLogin.h"
#include "proofing/ui/CCKestrixUpload.h"
#include "proofing/ui/KestrixHost.h"
#include "widgets/PictureResources.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/controls/CCTextField.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {

QPointer<WindowGalvoLogin>& current()
{
    static QPointer<WindowGalvoLogin> window;
    return window;
}

ZSButtonPicture* button(QWidget* parent, const char* name, const QRect& geometry, const char* picture)
{
    auto* b = new ZSButtonPicture(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    const QImage face = PictureResources::picture(QString::fromLatin1(picture));
    b->pictureUp = face;
    b->pictureHover = face;
    b->pictureDown = face;
    b->setBGColorForStupidWindoze(QColor(0xF2, 0xF2, 0xF2));
    b->setState(QStringLiteral("up"));
    return b;
}

} // namespace

WindowGalvoLogin::WindowGalvoLogin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("WindowGalvoLogin"));
    setWindowTitle(QStringLiteral("Galvorin Login"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setFixedSize(600, 304);

    auto* heading = new ZSLabelHeading(this);
    heading->setObjectName(QStringLiteral("ZSLabelHeading1"));
    heading->setGeometry(100, 40, 400, 24);
    heading->setText(QStringLiteral("Galvorin Account Details"));

    m_email = new CCTextField(this);
    m_email->setObjectName(QStringLiteral("CCTextFieldEmail"));
    m_email->setGeometry(100, 90, 400, 30);
    m_email->setCueTextDefault(QStringLiteral("Email"));

    m_password = new CCTextField(this);
    m_password->setObjectName(QStringLiteral("CCTextFieldPassword"));
    m_password->setGeometry(100, 150, 400, 30);
    m_password->setCueTextDefault(QStringLiteral("Password"));
    m_password->setPasswordField(true);

    m_cancel = button(this, "ZSButtonPicture2", QRect(100, 240, 120, 33), "greycancel");
    m_signIn = button(this, "ZSButtonPicture1", QRect(380, 240, 120, 33), "greyok");
    connect(m_cancel, &ZSButtonPicture::Action, this, &WindowGalvoLogin::ZSButtonPicture2_Action);
    connect(m_signIn, &ZSButtonPicture::Action, this, &WindowGalvoLogin::ZSButtonPicture1_Action);
    QWidget::setTabOrder(m_email->TextField1(), m_password->TextField1());
    loadSavedValues();
}

WindowGalvoLogin* WindowGalvoLogin::window(QWidget* parent)
{
    if (!current())
        current() = new WindowGalvoLogin(parent);
    return current();
}

WindowGalvoLogin* WindowGalvoLogin::existing() { return current(); }

void WindowGalvoLogin::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    // Closed is gone: the next use makes a new window with the stored values.
    if (event->isAccepted() && current() == this)
        current() = nullptr;
}

void WindowGalvoLogin::keyPressEvent(QKeyEvent* event)
{
    // The window is left through its buttons only.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WindowGalvoLogin::loadSavedValues()
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return;
    m_email->setTextDefault(prefs->getValue(QStringLiteral("galvoAdminEmail")).toString());
    m_password->setTextDefault(
        Globals::PWencryption(prefs->getValue(QStringLiteral("galvoAdminPassword")).toString(), QStringLiteral("decrypt")));
}

void WindowGalvoLogin::ZSButtonPicture1_Action()
{
    if (!ccpu)
        return;
    const QString email = m_email->textDefault();
    const QString password = m_password->textDefault();
    if (email.isEmpty() || password.isEmpty()) {
        Answers::notice(QStringLiteral("Please enter an email and password"));
        return;
    }
    if (!ProofingLogin::store(email, password))
        Answers::notice(QStringLiteral("The sign-in could not be kept in your settings; you will be asked again "
                                       "next time."));
    QPointer<CCKestrixUpload> panel = ccpu;
    close();
    if (panel)
        panel->LoginAndLoadGalvoData();
}

void WindowGalvoLogin::ZSButtonPicture2_Action()
{
    QPointer<CCKestrixUpload> panel = ccpu;
    if (panel && panel->wm)
        panel->wm->showView(QStringLiteral("Folvane"));
    if (panel && panel->window() && panel->window() != this)
        panel->window()->close();
    close();
}
