#pragma once
// Help › Software Update…: checks for a newer version on demand, follows the
// download of a free update and installs it on request. A new window each
// time, kept by nobody; it deletes itself when closed.
#include "net/HttpReply.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTimer;
class WQButton;
class ZSButtonPicture;
class ZSLabelHeading;
class ZSLabelLight;
class ZSProgressBar;

class WindowUpdateManual : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs its opening (the check) before returning,
    // asking the version file through `fetch` (the context's GET when
    // empty). With `checkNow` false the window is built with its waiting
    // text and the check runs when `check` is called (once it shows).
    explicit WindowUpdateManual(QWidget* parent = nullptr,
                                std::function<HttpReply(const QString& url, int timeoutSeconds)> fetch = {},
                                bool checkNow = true);
    // The opening's check, for a window built without it; once.
    void check();

    // The text of the version line for a version: "You're running version
    // 2.51" for 2, 5, 1 (no point between minor and bug).
    static QString versionLine(int major, int minor, int bug);
    // The progress bar's value: bytes of size in per cent, cut toward zero
    // (not limited to 100); 0 while the size is unknown.
    static qint64 progressPercent(qint64 bytes, qint64 size);
    // "The update could not be downloaded: <why>." after a download that
    // failed; empty otherwise.
    static QString failureLine();

    bool shouldUpdate = false;

    ZSLabelLight* Label1() const { return m_label1; }
    QLabel* Label2() const { return m_label2; }
    WQButton* WQButtonOk() const { return m_buttonOk; }
    QLabel* Label3() const { return m_label3; }
    ZSButtonPicture* ZSButtonCancel() const { return m_buttonCancel; }
    ZSButtonPicture* ZSButtonPicture1() const { return m_buttonPicture1; }
    ZSLabelHeading* ZSLabelHeading1() const { return m_heading; }
    ZSProgressBar* ZSProgressBar1() const { return m_progress; }
    QTimer* Timer1() const { return m_timer; }
    QLabel* LabelStatus() const { return m_status; }

    void Timer1_Action();
    void ZSButtonPicture1_Action();
    void ZSButtonCancel_Action();
    void WQButtonOk_action();

private:
    bool m_checked = false;
    void CreateControls();
    void Event_Open();
    void setMainButtonFace(const QString& picture);
    // Opens the link label's address when it is a web address.
    void openLink();
    static bool isStatus(const QString& status);
    // A complete archive of the online version lies in the download folder
    // while no download runs.
    static bool archiveWaiting();

    std::function<HttpReply(const QString& url, int timeoutSeconds)> m_fetch;
    // The check found a paid upgrade: nothing downloads, the link is shown.
    bool m_paidUpgrade = false;

    ZSLabelLight* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    WQButton* m_buttonOk = nullptr;
    QLabel* m_label3 = nullptr;
    ZSButtonPicture* m_buttonCancel = nullptr;
    ZSButtonPicture* m_buttonPicture1 = nullptr;
    ZSLabelHeading* m_heading = nullptr;
    ZSProgressBar* m_progress = nullptr;
    QTimer* m_timer = nullptr;
    QLabel* m_status = nullptr;
};
