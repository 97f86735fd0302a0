#pragma once
// The albums handed to the running program: named at its start, opened from
// the desktop, or sent by a later start. They wait in the order they came
// and are opened one at a time, each once nothing holds the window: no
// question or box on show, nothing the album on show is in use for (a read,
// a save question, a run, an import, a refit), no work up the call stack
// waiting for something of its own. An album is never opened under a
// question about another, nor dropped because something was under way.
//
// A later start is answered once all its albums have been opened (or the
// photographer told why not). When the program ends first, nothing more is
// opened; the later starts are told so and run in its place, with their
// albums.
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

class HandOverQueue : public QObject {
    Q_OBJECT
public:
    struct Host {
        // True once the main window is there to open albums in.
        std::function<bool()> windowReady;
        // True while something holds the albums (see above).
        std::function<bool()> holds;
        // Opens one album in the window; the opening tells its own failures.
        std::function<void(const QString& file)> open;
        // True once the program ends.
        std::function<bool()> ending;
        // Later start `start`'s albums have been opened: it is answered.
        std::function<void(int start)> opened;
        // Whether later start `start` still waits (one that gave up has said
        // it opened nothing).
        std::function<bool(int start)> waits;
    };
    // How often albums held by something are looked at again.
    static constexpr int kRetryMs = 50;

    explicit HandOverQueue(Host host, QObject* parent = nullptr);

    // Albums handed over: by the desktop or the command line (start 0: the
    // one handed over last takes the place of one still waiting), or by
    // later start `start` (its albums may be none: it asks for the window
    // only).
    void add(const QStringList& files, int start = 0);
    // Opens the next album when nothing holds it, and goes on with the rest
    // at the next turn; looks again shortly while something holds them.
    void openWhatWaits();
    // openWhatWaits() at the next turn of the event loop.
    void openSoon();
    // The program ends: nothing more is opened.
    void drop();

    // Albums waiting, the one being opened included.
    int waiting() const;
    // Albums waiting because, when last looked at, something held them (or
    // there was no window yet).
    int held() const;
    bool opening() const { return m_opening; }

signals:
    // Nothing waits any more.
    void emptied();

private:
    struct HandOver {
        QStringList files;
        int start = 0;
    };
    // Answers the later starts that have nothing more to open.
    void answerDone();
    void openNext();

    Host m_host;
    std::deque<HandOver> m_handOvers;
    QTimer m_retry;
    QTimer m_next;
    bool m_opening = false;
    bool m_held = false;
};
