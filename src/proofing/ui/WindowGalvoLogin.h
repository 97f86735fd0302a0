#pragma once
// The proofing sign-in window: the account's e-mail address and password.
// It does not talk to the service: the sign-in button stores the two values
// (the password enciphered) and hands over to the proofing panel, which
// signs in with them. Cancel gives up the proofing view.
#include <QDialog>
#include <QPointer>

#include <memory>

class CCKestrixUpload;
class CCTextField;
class HttpCURLSMBS;
class ZSButtonPicture;
class ZSLabelLight;

class WindowGalvoLogin : public QDialog {
    Q_OBJECT
public:
    // The one window, made when there is none; closing it ends it.
    static WindowGalvoLogin* window(QWidget* parent = nullptr);
    static WindowGalvoLogin* existing();

    // The panel to hand over to; set by the panel right before it shows the
    // window. Without it the sign-in button does nothing.
    QPointer<CCKestrixUpload> ccpu;

    CCTextField* CCTextFieldEmail() const { return m_email; }
    CCTextField* CCTextFieldPassword() const { return m_password; }
    ZSButtonPicture* ZSButtonPicture1() const { return m_signIn; }
    ZSButtonPicture* ZSButtonPicture2() const { return m_cancel; }

    ZSLabelLight* ZSLabelLight2() const { return m_forgot; }
    QWidget* ProgressWheel1() const { return m_wheel; }
    HttpCURLSMBS* SocketForgotPassword() const { return m_socket.get(); }

    void loadSavedValues();
    void ZSButtonPicture1_Action();
    void ZSButtonPicture2_Action();
    // "Forgot Password": the typed address goes to the service's password
    // reset, which e-mails a new password to the account.
    void ZSLabelLight2_MouseUp();
    void SocketForgotPassword_Done(const QString& reply);

    ~WindowGalvoLogin() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowGalvoLogin(QWidget* parent);
    CCTextField* m_email;
    CCTextField* m_password;
    ZSButtonPicture* m_signIn;
    ZSButtonPicture* m_cancel;
    ZSLabelLight* m_forgot;
    QWidget* m_wheel;
    std::unique_ptr<HttpCURLSMBS> m_socket;
    // The address the reset out was asked for.
    QString m_resetFor;
};
