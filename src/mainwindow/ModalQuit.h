#pragma once
// The quit keys, and the main window's close box, while a window of the
// program holds the main window (a sheet or a window-modal dialog: the
// proofing window, Change Album Size, the background image dialog): the
// window system gives them to nobody then (the main window's shortcut and
// its close are blocked by the window on top), so they quit here as they do
// from the main window, through `quit` (called once, from the event loop).
// A box or a file dialog on show (a question, a notice, File › Open's
// dialog) takes its Cancel and the quit goes on, with its own question
// about the album's changes; that question decides its quit. A window whose
// work must be whole before anything else happens (the save sheet while
// the album is written) holds the keys (holdTheQuit).
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class ModalQuit : public QObject {
public:
    // Lives as long as the main window, which it watches.
    ModalQuit(QWidget* mainWindow, QKeySequence quitKeys, std::function<void()> quit);
    ~ModalQuit() override;
    ModalQuit(const ModalQuit&) = delete;
    ModalQuit& operator=(const ModalQuit&) = delete;

    // The window takes neither the quit keys nor the main window's close
    // box while it shows.
    static void holdTheQuit(QWidget* window);

    // A window holds the main window now and leaves the quit to it: the
    // keys and the close box quit.
    bool quitsFromHere() const;

    // The quit the desktop asks for (its session ends), whatever shows:
    // as the keys' quit, once no window holds the quit.
    void quitFromTheDesktop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CloseBox;
    static bool aWindowHoldsTheQuit();
    void quitFromTheEventLoop();

    QPointer<QWidget> m_main;
    QKeySequence m_quitKeys;
    std::function<void()> m_quit;
    bool m_quitAsked = false;
    CloseBox* m_closeBox = nullptr;
};
