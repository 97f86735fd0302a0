#pragma once
// Whether the maker's server answers: a GET of its software-update version
// text that names a major version above 0. A success is remembered until a
// forced test replaces it (the main window forces one periodically), so an
// unforced question costs nothing after the first. A failure stands only for
// a moment (kFailureStandsMs): the questions of one burst (a save's sync, the
// home screen, the album open) share it, and the next unforced question
// after it tests again, so a server that is back is found at once.
//
// The request never holds the caller's thread: it runs on the transfer
// threads and the answer comes back on the thread that owns the test. With
// no server address set there is nothing to ask and the answer is "offline"
// at once.
#include <QList>
#include <QObject>
#include <QEventLoop>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class OnlineTest {
public:
    // Why a test found no version text: the cause in a person's words ("the
    // server could not be reached", "the server answered with an error (HTTP
    // status 500)"), lower case without a full stop, empty when not known;
    // and whether the server answered at all: a server that answered with
    // something else is in trouble, while the computer's connection works.
    struct Failure {
        QString cause;
        bool serverAnswered = false;
    };
    // The body of the reply, or the empty text on any failure or time-out,
    // with why no version text came (an empty cause when the body is one).
    using Reply = std::function<void(const QString& body, const Failure& failure)>;
    // Starts a GET and returns at once; `reply` is called once, later, on
    // the thread that asked.
    using Fetch = std::function<void(const QString& url, int timeoutSeconds, Reply reply)>;
    using Answer = std::function<void(bool online)>;
    // Milliseconds of a steady clock; tests give one they move themselves.
    using Clock = std::function<qint64()>;

    // How long a failure answers unforced questions without a new test.
    static constexpr qint64 kFailureStandsMs = 3000;

    explicit OnlineTest(Fetch fetch, Clock clock = {});
    ~OnlineTest();
    OnlineTest(const OnlineTest&) = delete;
    OnlineTest& operator=(const OnlineTest&) = delete;

    // App.IsOnline for callers that act on the answer when it comes. A
    // remembered success or a failure still standing (unless forced), or a
    // missing server address, calls
    // `then` before ask returns; otherwise it is called when the test ends,
    // provided `context` (when given) still exists. Questions asked while a
    // test runs, forced or not, share its answer: it is a fresh one.
    void ask(bool force, QObject* context, Answer then);

    // App.IsOnline for callers that need the answer before they go on: the
    // same answer, waited for with the caller's events running. A quit
    // while it waits ends the wait with the remembered answer.
    bool IsOnline(bool force);
    // The quit: every IsOnline waiting now returns at once with the
    // remembered answer (the test itself ends at its own time-out, or when
    // its request is ended), so that no window waits on it.
    void endWaits();

    bool onlineAmI() const { return m_known == Known::Online; }
    // Why the last test that failed failed; empty causes once a test found
    // the server, or when the failure was only set (setOnlineAmI).
    const Failure& lastFailure() const { return m_failure; }
    // The software update sets it when the maker's version file answers.
    void setOnlineAmI(bool online);
    bool testRunning() const { return m_running; }

    // "<serverAddress>/crm_scripts/folvane/v2/softwareupdate.txt", or the
    // empty text when no server address is set.
    static QString versionTextUrl();

private:
    enum class Known { Nothing, Online, Offline };
    struct Waiting {
        bool guarded = false;
        QPointer<QObject> context;
        Answer then;
    };

    void start();
    void finished(const QString& reply, const Failure& failure);
    void deliver(bool online);
    void remember(bool online);
    // A remembered answer an unforced question may take without a test.
    bool answersUnforced() const;

    Fetch m_fetch;
    Clock m_clock;
    Known m_known = Known::Nothing;
    qint64 m_failedAt = 0;
    Failure m_failure;
    bool m_running = false;
    QList<Waiting> m_waiting;
    // The IsOnline calls waiting, innermost last.
    QList<QPointer<QEventLoop>> m_loops;
    // A reply that arrives after the test has gone reaches nobody.
    std::shared_ptr<OnlineTest*> m_self;
};
