#pragma once
// The albums handed to the running program: named at its start, opened from
// the desktop, or sent by a later start. They wait in the order they came
// and are opened one at a time, each once nothing holds the window: no
// question or box on show, nothing the album on show is in use for (a read,
// a save question, a run, an import, a refit), no work up the call stack
// waiting for something of its own. An album is never opened under a
// question about another, nor dropped because something was under way.
// While they wait, the host is told which (it says so where the
// photographer looks).
//
// One album is one hand-over however often it is handed over: a file that
// already waits, or is being opened (its save question asking), is not
// added again (the later starts that asked for it are answered with it).
// The album on show handed over is opened again once the opening has asked
// about it (Cancel keeps it as it is).
//
// An album that waited while the photographer opened another one (in the
// dialog that held it, say) does not take that album's place unasked.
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
#include <memory>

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
        // The album on show (none: no album), and its file.
        std::function<std::shared_ptr<const void>()> albumOnShow;
        std::function<QString()> fileOnShow;
        // How many times an album (or none) has been put on show, and
        // whether the photographer's opening of one is under way.
        std::function<quint64()> albumsShown;
        std::function<bool()> albumBeingOpened;
        // `file` waited while the photographer opened the album on show:
        // whether it is to take that album's place (asked; false keeps it).
        std::function<bool(const QString& file)> takesThePlaceOfTheAlbumOnShow;
        // The albums that wait because something holds them, in order;
        // none once nothing waits held.
        std::function<void(const QStringList& files)> waitingHeld;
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
    bool opening() const { return !m_openingFile.isEmpty(); }

signals:
    // Nothing waits any more.
    void emptied();

private:
    struct HandOver {
        QStringList files;
        // Who asked for these files: 0 the desktop or the command line, a
        // number a later start waiting for its answer.
        QList<int> starts;
        // The album on show when they came (or when the last album handed
        // over was opened since), albumsShown() then, and whether an
        // opening was under way then: the album it put on show was chosen
        // before these came.
        std::weak_ptr<const void> cameOver;
        quint64 shownThen = 0;
        bool openingThen = false;
    };
    // Answers the later starts that have nothing more to open.
    void answerDone();
    void openNext();
    // Whether `file` is to be opened now (not the album on show, and not
    // refused in the place of one the photographer opened meanwhile).
    bool toBeOpened(const QString& file, const HandOver& handOver);
    // The hand-over `file` already waits in (or is being opened in).
    HandOver* waitingWith(const QString& file);
    void setHeld(bool held);
    // Takes the album on show now as the one `handOver` came over.
    void cameOverNow(HandOver& handOver, bool openingUnderway) const;
    QStringList filesWaiting() const;

    Host m_host;
    std::deque<HandOver> m_handOvers;
    QTimer m_retry;
    QTimer m_next;
    // The file being opened (its hand-over is the first).
    QString m_openingFile;
    bool m_held = false;
};
