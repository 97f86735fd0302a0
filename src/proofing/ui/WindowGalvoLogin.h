#pragma once
// The proofing sign-in window: the account's e-mail address and password.
// It does not talk to the service: the sign-in button stores the two values
// (the password enciphered) and hands over to the proofing panel, which
// signs in with them. Cancel gives up the proofing view.
#include <QDialog>
#include <QPointer>

class CCKestrixUpload;
class CCTextField;
class ZSButtonPicture;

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

    void loadSavedValues();
    void ZSButtonPicture1_Action();
    void ZSButtonPicture2_Action();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit WindowGalvoLogin(QWidget* parent);
    CCTextField* m_email;
    CCTextField* m_password;
    ZSButtonPicture* m_signIn;
    ZSButtonPicture* m_cancel;
};
