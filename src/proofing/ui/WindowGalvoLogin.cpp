#include "proofing/ui/WindowGalvoLogin.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/PasswordCipher.h"
#include "prefs/Preferences.h"
#include "proofing/ProofingLogin.h"
#include "proofing/ui/CCKestrixUpload.h"
#include "proofing/ui/KestrixHost.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/GalvoRequests.h"
#include "proofing/UnansweredWork.h"
#include "proofing/ui/ProofingControls.h"
#include "ui/WindowKeyboard.h"
#include "widgets/ProgressWheel.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/controls/CCTextField.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

QPointer<WindowGalvoLogin>& current()
{
    static QPointer<WindowGalvoLogin> window;
    return window;
}

} // namespace

WindowGalvoLogin::WindowGalvoLogin(QWidget* parent)
    : QDialog(parent)
{
    ProofingControls::frameSheet(this, "WindowGalvoLogin", QStringLiteral("Galvorin Login"), QSize(600, 304));

    auto* heading = new ZSLabelHeading(this);
    heading->setObjectName(QStringLiteral("ZSLabelHeading1"));
    heading->setGeometry(100, 40, 400, 24);
    heading->setText(QStringLiteral("Galvorin Account Details"));

    m_email = new CCTextField(this);
    m_email->setObjectName(QStringLiteral("CCTextFieldEmail"));
    m_email->setGeometry(100, 90, 400, 30);
    m_email->setCueTextDefault(QStringLiteral("Email"));

    m_wheel = new ProgressWheel(this);
    m_wheel->setObjectName(QStringLiteral("ProgressWheel1"));
    m_wheel->setGeometry(292, 127, 16, 16);
    m_wheel->setVisible(false);

    m_password = new CCTextField(this);
    m_password->setObjectName(QStringLiteral("CCTextFieldPassword"));
    m_password->setGeometry(100, 150, 400, 30);
    m_password->setCueTextDefault(QStringLiteral("Password"));
    m_password->setPasswordField(true);

    m_forgot = new ZSLabelLight(this);
    m_forgot->setObjectName(QStringLiteral("ZSLabelLight2"));
    m_forgot->setGeometry(300, 186, 200, 20);
    m_forgot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_forgot->setText(QStringLiteral("Forgot Password"));
    m_forgot->setCursor(Qt::PointingHandCursor);
    m_forgot->installEventFilter(this);

    m_cancel = ProofingControls::pictureButton(this, "ZSButtonPicture2", QRect(100, 240, 120, 33), "greycancel");
    m_signIn = ProofingControls::pictureButton(this, "ZSButtonPicture1", QRect(380, 240, 120, 33), "greyok");
    connect(m_cancel, &ZSButtonPicture::Action, this, &WindowGalvoLogin::ZSButtonPicture2_Action);
    connect(m_signIn, &ZSButtonPicture::Action, this, &WindowGalvoLogin::ZSButtonPicture1_Action);
    QWidget::setTabOrder(m_email->TextField1(), m_password->TextField1());

    // Below the window's bottom edge: it takes the focus at opening, so that
    // no visible field has it.
    auto* firstTab = new QLineEdit(this);
    firstTab->setObjectName(QStringLiteral("FirstTabOrder"));
    firstTab->setGeometry(527, 359, 80, 22);
    QWidget::setTabOrder(firstTab, m_email->TextField1());
    firstTab->setFocus();

    m_socket = std::make_unique<HttpCURLSMBS>();
    m_socket->setObjectName(QStringLiteral("SocketForgotPassword"));
    connect(m_socket.get(), &HttpCURLSMBS::Done, this, &WindowGalvoLogin::SocketForgotPassword_Done);
    loadSavedValues();
    // Escape is Cancel (which gives up the proofing view), Return is OK.
    WindowKeyboard::adopt(this, {.escape = [this] { ZSButtonPicture2_Action(); },
                                 .enter = [this] { ZSButtonPicture1_Action(); }});
}

WindowGalvoLogin::~WindowGalvoLogin()
{
    // A reset still out is let finish; its reply no longer reaches the
    // window, but it still settles the reset's record, or leaves it when it
    // says nothing.
    m_socket->disconnect(this);
    if (!m_forgot->isEnabled() && !m_resetFor.isEmpty()) {
        const QString email = m_resetFor;
        connect(m_socket.get(), &HttpCURLSMBS::Replied, m_socket.get(), [email](const HttpReply& exchange) {
            if (GalvoRequests::verdict(exchange).unknown())
                UnansweredWork::resetAnswerLost(email);
            else
                UnansweredWork::resetSettled(email);
        });
    }
    m_socket.release()->dropWhenDone();
}

bool WindowGalvoLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_forgot && m_forgot->isEnabled()) {
        if (event->type() == QEvent::MouseButtonPress)
            return true; // accepted, so that the release is delivered
        if (event->type() == QEvent::MouseButtonRelease) {
            ZSLabelLight2_MouseUp();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WindowGalvoLogin::ZSLabelLight2_MouseUp()
{
    if (!m_forgot->isEnabled())
        return; // a reset is already asked for
    const QString email = m_email->textDefault();
    if (email.isEmpty()) {
        Answers::notice(QStringLiteral("We can't look you up without knowing your email address :)"));
        return;
    }
    if (!GalvoRequests::serverAddressOrTell())
        return;
    // A reset that may have been made already is made again only when asked
    // for: a second one makes the mailed password void.
    if (UnansweredWork::resetMayHaveBeenMade(email)
        && !Answers::yesNo(QStringLiteral("Galvo may have reset your password already and mailed you the new one: it "
                                          "did not say whether it did. Reset it again? The password in that mail would "
                                          "then no longer work.")))
        return;
    // Recorded before it is asked for: should the answer be lost, even to a
    // kill, the record says the password may have been reset.
    QString problem;
    if (!UnansweredWork::resetSending(email, &problem)) {
        Answers::notice(QStringLiteral("Your password was not reset: Folvane could not write down that it is asking "
                                       "for the reset (")
                        + problem
                        + QStringLiteral("), and without that it could not tell, should Galvo's answer be lost, "
                                         "whether your password was reset."));
        return;
    }
    m_forgot->setEnabled(false);
    m_wheel->setVisible(true);
    m_resetFor = email;
    GalvoRequests::post(*m_socket, GalvoRequests::passwordReminder(email));
}

void WindowGalvoLogin::SocketForgotPassword_Done(const QString& reply)
{
    m_wheel->setVisible(false);
    m_forgot->setEnabled(true);
    const Net::ReplyVerdict verdict = GalvoRequests::verdict(m_socket->reply());
    if (verdict.unknown()) {
        // The record written before the request stays.
        UnansweredWork::resetAnswerLost(m_resetFor);
        Answers::notice(GalvoRequests::didNotSay(QStringLiteral("reset your password"), verdict.cause)
                        + QStringLiteral(" If a mail with a new password comes, that password is the one to sign in "
                                         "with."));
        return;
    }
    UnansweredWork::resetSettled(m_resetFor);
    if (verdict.notDone()) {
        Answers::notice(QStringLiteral("Your password was not reset: ") + verdict.cause
                        + QStringLiteral(". Please Try again later"));
        return;
    }
    if (GalvoRequests::isWord(reply, QStringLiteral("email not found"))) {
        Answers::notice(QStringLiteral("Hmm, this email was not found."));
    } else if (GalvoRequests::isWord(reply, QStringLiteral("client email"))) {
        Answers::notice(QStringLiteral("This looks like an email for your client"));
    } else if (GalvoRequests::isWord(reply, QStringLiteral("email sent"))) {
        Answers::notice(QStringLiteral("Your password has been reset. Please check your email for your new password."));
        close();
    } else {
        Answers::notice(QStringLiteral("Please Try again later ") + GalvoRequests::serverText(reply));
    }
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
    if (!ProofingControls::swallowEscape(event))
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
    QString problem;
    if (!ProofingLogin::store(email, password, &problem))
        Answers::notice(problem.isEmpty()
                            ? QStringLiteral("The sign-in could not be kept in your settings; it goes on for this run, "
                                             "and you will be asked again next time.")
                            : QStringLiteral("The sign-in goes on for this run, but your password is not kept, as %1. "
                                             "You will be asked for it again the next time Folvane starts.")
                                  .arg(problem));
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
