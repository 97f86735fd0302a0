#pragma once
// The user's input while the window is busy with an album being opened.
// The window goes on drawing itself and answering the desktop, and its
// close button works, but clicks, keys, wheel turns and drops reach no
// window of the program: nothing is done to the album on show once the user
// has said what becomes of it. A drag from another program (or the
// program's own) is refused, so that its source keeps what it dragged. The quit keys still quit: they call `quit`
// (once, from the event loop). A question shown meanwhile (a modal window:
// the close's save question) takes the user's input as always.
//
// A window that was already modal when the wait began (the window whose
// command the wait belongs to, Change Album Size's) is held like the rest:
// its input goes nowhere and it cannot be closed until the wait ends.
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class BusyInput : public QObject {
public:
    // Installs itself on the application for as long as it lives.
    BusyInput(const QKeySequence& quitKeys, std::function<void()> quit, QWidget* heldWindow = nullptr);

    // The drags are left to a gate of their own (a drop under way refuses
    // every other drag itself, and says why).
    void leaveDragsAlone() { m_leavesDrags = true; }
    ~BusyInput() override;
    BusyInput(const BusyInput&) = delete;
    BusyInput& operator=(const BusyInput&) = delete;

    // The input aimed at `panel` (a part of the window that tells what the
    // wait is for and offers to stop it) reaches it; the quit keys still
    // quit from there.
    void letThrough(QWidget* panel) { m_letThrough = panel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QKeySequence m_quitKeys;
    std::function<void()> m_quit;
    bool m_quitAsked = false;
    bool m_leavesDrags = false;
    QPointer<QWidget> m_heldWindow;
    QPointer<QWidget> m_letThrough;
    bool aimsAtLetThrough(QObject* watched, QEvent* event) const;
};
