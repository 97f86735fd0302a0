#pragma once
// The quit keys, and the main window's close box, wherever the window
// system's own way would lose them: while a window of the program holds the
// main window (a sheet or a window-modal dialog: the proofing window, Change
// Album Size, the background image dialog, the save sheet), where the main
// window's shortcut and its close are blocked by the window on top; and keys
// typed into a window that went before the program read them (a command's
// window that closed as its work ended), which the toolkit drops. They quit
// here as they do from the main window, through `quit` (called once, from
// the event loop). A box or a file dialog on show (a question, a notice,
// File › Open's dialog) takes its Cancel and the quit goes on, with its own
// question about the album's changes; that question decides its quit. A
// window whose work must be whole before anything else happens (the save
// sheet while the album is written and its spreads go to Galvo) keeps the
// quit waiting (holdTheQuit): the quit comes once it has gone, and the quit's
// wait window says meanwhile what it waits for, with a button that takes the
// quit back.
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

class ModalQuit : public QObject {
public:
    // Lives as long as the main window, which it watches.
    ModalQuit(QWidget* mainWindow, QKeySequence quitKeys, std::function<void()> quit);
    ~ModalQuit() override;
    ModalQuit(const ModalQuit&) = delete;
    ModalQuit& operator=(const ModalQuit&) = delete;

    // A quit that comes while the window shows waits for it to go; `waitsFor`
    // says what for, in the quit's wait window.
    static void holdTheQuit(QWidget* window, const QString& waitsFor);

    // The wait window: shown (once the wait has lasted a moment) while the
    // object returned lives, saying `text`; its button calls `takeBack`.
    using WaitShown = std::function<std::unique_ptr<QObject>(const QString& text, std::function<void()> takeBack)>;
    void showWaitWith(WaitShown shown) { m_waitShown = std::move(shown); }

    // A window holds the main window now and leaves the quit to it: the
    // keys and the close box quit (or wait for the window that holds it).
    bool quitsFromHere() const;

    // The quit the desktop asks for (its session ends), whatever shows:
    // as the keys' quit, once no window holds the quit.
    void quitFromTheDesktop();

    // The quit asked and not yet given to `quit` (it waits for a window that
    // holds it).
    bool quitWaiting() const { return m_quitAsked; }

    // The window on show that keeps the quit waiting (the album's save
    // sheet), or null.
    static QWidget* windowHoldingTheQuit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class WindowSystem;
    // The quit keys would quit from the main window now.
    bool quitReachable() const;
    void quitFromTheEventLoop();

    QPointer<QWidget> m_main;
    QKeySequence m_quitKeys;
    std::function<void()> m_quit;
    WaitShown m_waitShown;
    bool m_quitAsked = false;
    WindowSystem* m_windowSystem = nullptr;
};
