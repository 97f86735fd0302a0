#pragma once
// The slideshow window: the open album's spreads one at a time, each fitted
// and centred on a dark ground covering a whole display, with a caption
// ("Spread 3 of 12"), previous / play / next buttons and an escape hint that
// goes after one timer period. With two or more displays a display chooser
// comes first and the window moves onto the display picked. The left and
// right arrows step, Escape closes; closing hands the editor the spread on
// show. There is at most one such window; closing destroys it.
#include "slideshow/ZSScreen.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class CCScreenSelector;
class EventCanvas;
class FolvaneProject;
class QLabel;
class QTimer;
class SpreadFrames;
class ZSButtonIcon;
class ccZeel;

class WindowIPS : public QWidget {
    Q_OBJECT
public:
    // The design frame the controls are placed against.
    static constexpr int DesignWidth = 1023;
    static constexpr int DesignHeight = 572;

    // The one slideshow window: the open one, else a new one whose controls
    // are built and whose opening (Event_Open) has run.
    static WindowIPS* instance();
    // The open one, or null.
    static WindowIPS* existing();
    // The period of both timers of windows made from now on (3000 ms unless
    // a test shortens it).
    static void setTimerPeriod(int milliseconds);
    static int timerPeriod();

    ~WindowIPS() override;

    // The album shown (the main window's own), the position of the spread on
    // show and its picture.
    std::shared_ptr<FolvaneProject> currentProject;
    qint64 CurrentSpreadIndex = 0;
    QImage currentSpreadPicture;

    // What closing hands back to: the editor (none: closing changes
    // nothing) and the switch of the main window to the editor's view.
    QPointer<ccZeel> editor;
    std::function<void()> showEditorView;

    EventCanvas* CanvasPreview() const { return m_canvas; }
    QTimer* Timer1() const { return m_timer1; }
    QLabel* WQLabelSpread() const { return m_label; }
    ZSButtonIcon* WQButtonIconPrevious() const { return m_previous; }
    ZSButtonIcon* WQButtonIconNext() const { return m_next; }
    ZSButtonIcon* WQButtonIconPlay() const { return m_play; }
    CCScreenSelector* CCScreenSelector1() const { return m_chooser; }
    QTimer* Timer2() const { return m_timer2; }
    ZSButtonIcon* WQButtonEsc() const { return m_escape; }
    SpreadFrames& frames() const { return *m_frames; }

    // 0 stopped or finished, 2 playing (also while a tick waits for its
    // spread's picture).
    int playMode() const;
    // The picture name the play button shows.
    QString playFace() const { return m_playFace; }

    // Shows the spread at CurrentSpreadIndex with its caption and step
    // buttons; nothing without an album.
    void Setup();
    void nextSpread();
    void previousSpread();

    // Handlers.
    void Event_Open();
    void CCScreenSelector1_screenSelected(const ZSScreenRef& screen);
    void CanvasPreview_Paint(QPainter& g);
    void WQButtonIconPlay_Action();
    void Timer1_Action();
    void Timer2_Action();
    void Event_Close();
    bool Event_KeyDown(int key);
    void Event_Resized();

signals:
    // The picture of the spread at index is on the canvas.
    void frameShown(qint64 index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    WindowIPS();
    void CreateControls();
    // The locks of the layout, then the re-centring of the caption, the
    // buttons and the hint.
    void placeControls();
    void setPlayFace(const QString& name);
    void setStepButtons(qint64 index);
    void caption(qint64 index);
    // The picture of spread index onto the canvas now when it is ready,
    // else as soon as it comes; its neighbours are prepared meanwhile.
    bool showSpread(qint64 index);
    void pictureArrived(qint64 index);
    void revealSlideshow();
    QSizeF pixelBox() const;
    qint64 spreadCount() const;

    EventCanvas* m_canvas = nullptr;
    QTimer* m_timer1 = nullptr;
    QLabel* m_label = nullptr;
    ZSButtonIcon* m_previous = nullptr;
    ZSButtonIcon* m_next = nullptr;
    ZSButtonIcon* m_play = nullptr;
    CCScreenSelector* m_chooser = nullptr;
    QTimer* m_timer2 = nullptr;
    ZSButtonIcon* m_escape = nullptr;
    SpreadFrames* m_frames = nullptr;
    QTimer* m_settle = nullptr;
    QString m_playFace;
    // The spread whose picture the canvas waits for, -1 when none.
    qint64 m_awaited = -1;
    // A tick moved on and waits for that spread's picture before the next.
    bool m_tickAwaitsFrame = false;
};
