#pragma once
// The settings page frame: the one panel of the settings window. It holds
// the General pane and the Output pane, shows the one named by ccState
// ("General" or "Output", case ignored) when SetCCState is called, and
// carries the page heading, the panel with the OK and Cancel buttons and a
// help link. Without an Output pane (the application supplies none) the
// state "Output" shows the General pane, so the page is never empty.
//
// The OK button has both panes write their settings into the store,
// saves the store, asks the host window to close itself on its timer,
// redraws the editor, resets the main window's header buttons and opens a
// pending image in the external editor. Cancel closes the window the same
// way and saves nothing.
#include "prefs/ui/Anchors.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class CCPrefGeneral;
class OutputSettingsPane;
class QLabel;
class WQRectangle;
class WindowSettings;
class ZSButtonPicture;

class ccPreferences : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 895;
    static constexpr int kDesignHeight = 652;

    explicit ccPreferences(QWidget* parent = nullptr);

    QString ccState;
    QString fileToOpen;       // opened in the external editor after closing
    QPointer<QWidget> wm;     // never set by the system
    QPointer<WindowSettings> ws; // the host, set when the host opens

    CCPrefGeneral* CCPrefGeneral1() const { return m_general; }
    QLabel* helplink() const { return m_helplink; }
    QWidget* Canvas2() const { return m_heading; }
    WQRectangle* Rectangle2() const { return m_panel; }
    ZSButtonPicture* ZSButtonPicture2() const { return m_closeButton; }
    ZSButtonPicture* ZSButtonPictureCancel() const { return m_cancelButton; }
    // Null when the application supplies no Output pane.
    OutputSettingsPane* CCPrefOutput1() const { return m_output; }

    void SetCCState();
    void ZSButtonPicture2_Action();
    void ZSButtonPictureCancel_Action();
    void Event_Resized();
    // Called by the host once it has given the frame its place: from then on
    // a change of size re-centres the panes.
    void setPlaced() { m_placed = true; }

    // The help link's message and address for the current state.
    QString helpMessage() const;
    QUrl helpAddress() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int centredLeft(const QWidget* pane) const;
    // The General pane at its working size, centred, on the panel, which
    // then frames it; the buttons keep to the panel's lower right corner.
    void layoutGeneralPane();
    void placePanelButtons();
    void helplink_MouseEnter();
    void helplink_MouseExit();
    void helplink_MouseUp();

    Anchors m_anchors;
    CCPrefGeneral* m_general;
    QLabel* m_helplink;
    QWidget* m_heading;
    WQRectangle* m_panel;
    ZSButtonPicture* m_closeButton;
    ZSButtonPicture* m_cancelButton;
    OutputSettingsPane* m_output = nullptr;
    bool m_placed = false;
    bool m_generalShown = false;
};
