#pragma once
// "Send your settings to Folvane!": mails the user's note, every setting and
// the preferences file, the open album's project file and the debug log to
// support, and offers to wipe all settings back to their defaults. The mail
// goes out on a worker thread; the window hears back on the GUI thread.
#include "prefs/SmtpClient.h"

#include <QStringList>

#include <QWidget>

class CCTextField;
class QTextEdit;
class QTimer;
class WQButton;
class ZSButtonPicture;
class ZSLabelHeading;
class ZSLabelLight;

class WindowSendSettings : public QWidget {
    Q_OBJECT
public:
    explicit WindowSendSettings(QWidget* parent = nullptr);

    ZSLabelLight* WQLabel3() const { return m_intro; }
    WQButton* WQButtonRestoreDefaults() const { return m_restoreButton; }
    CCTextField* CCTextField1() const { return m_address; }
    ZSLabelHeading* ZSLabelHeading1() const { return m_heading; }
    CCTextField* CCTextField2() const { return m_confirmAddress; }
    QTextEdit* TextArea1() const { return m_note; }
    ZSButtonPicture* ZSButtonPicture1() const { return m_sendButton; }
    ZSButtonPicture* ZSButtonPicture2() const { return m_cancelButton; }
    ZSLabelLight* WQLabel4() const { return m_restoreLink; }
    QTimer* TimerFocusPlease() const { return m_timerFocus; }

    void ZSButtonPicture1_Action(); // send
    void ZSButtonPicture2_Action(); // cancel
    void WQButtonRestoreDefaults_action();
    void setup();

signals:
    // A send has finished, after its message has been dismissed.
    void sendFinished(bool sent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void emailSocketSettings_MailSent(const QStringList& leftOut = {});
    // The mail was not sent, or may not have been: what the result says.
    void emailSocketSettings_ServerError(const SmtpResult& result);
    void restoreDefaults();

    ZSLabelLight* m_intro;
    WQButton* m_restoreButton;
    CCTextField* m_address;
    ZSLabelHeading* m_heading;
    CCTextField* m_confirmAddress;
    QTextEdit* m_note;
    ZSButtonPicture* m_sendButton;
    ZSButtonPicture* m_cancelButton;
    ZSLabelLight* m_restoreLink;
    QTimer* m_timerFocus;
};
