#pragma once
// The hand-off panel: shows where the sibling blog tool Pindral lies (read
// from that tool's own preferences), lets the user choose it, and sends
// every spread of the open album to it as 2048-pixel JPEG files listed in
// one argument string. Seen in WindowPindral; the main window keeps a hidden
// instance whose set-up makes sure the sibling's preference file exists.
#include <QWidget>
#include <functional>

class CCTextFieldSmall;
class QLabel;
class QProgressBar;
class ZSButtonPicture;
class ZSLabelHeading;

class CCPindral : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 671;
    static constexpr int DesignHeight = 260;

    explicit CCPindral(QWidget* parent = nullptr);
    // The main window's own instance: placed at 1019, 486 on a grey of 102,
    // never shown. Its set-up runs at once, so the sibling's preference
    // folder and file exist after every start; a failure there is logged,
    // never in the way of the main window.
    static CCPindral* createHidden(QWidget* window);

    QLabel* Label1() const { return m_label1; }
    ZSButtonPicture* WQButton1() const { return m_close; }
    ZSButtonPicture* WQButton2() const { return m_browse; }
    QLabel* Label2() const { return m_label2; }
    QWidget* Canvas1() const { return m_logo; }
    QProgressBar* ProgressBar1() const { return m_progress; }
    ZSLabelHeading* Label3() const { return m_heading; }
    ZSButtonPicture* WQButton3() const { return m_send; }
    CCTextFieldSmall* CCTextFieldSmall1() const { return m_location; }

    // Runs the set-up once, when the window holding the panel opens.
    void Event_Open();
    // Fills the path field from the sibling's stored "appLocation".
    void Setup();

    void WQButton1_Action(); // close the window (a send under way stops first)
    void WQButton2_Action(); // choose the sibling application
    void WQButton3_Action(); // send

    // True from the press of send until the send has ended.
    bool isSending() const { return m_sending; }
    // The send under way stops before its next spread: nothing more is
    // written and Pindral is not started.
    void stopSending() { m_stopAsked = m_sending; }

    // Called after each spread's file is written, before the event loop
    // runs (tests press buttons or close the album here).
    std::function<void(int spreadNumber)> spreadWritten;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    // Renders and writes the spreads; true once the sibling was started.
    bool send(const QString& location);

    QLabel* m_label1 = nullptr;
    ZSButtonPicture* m_close = nullptr;
    ZSButtonPicture* m_browse = nullptr;
    QLabel* m_label2 = nullptr;
    QWidget* m_logo = nullptr;
    QProgressBar* m_progress = nullptr;
    ZSLabelHeading* m_heading = nullptr;
    ZSButtonPicture* m_send = nullptr;
    CCTextFieldSmall* m_location = nullptr;
    bool m_opened = false;
    bool m_sending = false;
    bool m_stopAsked = false;
};
