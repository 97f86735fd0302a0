#pragma once
// The hand-over between starts of one configuration folder. The start that
// holds the folder's lock (InstanceLock) listens on a local socket in the
// program's folder ("~/.config/Folvane/folvane.sock") while that folder is
// private to the user, so two homes of one user (another HOME, another
// XDG_CONFIG_HOME) never hand albums to each other. Where that path is too
// long for a socket's address, or the folder is open to others or cannot
// hold one, the socket is named after a hash of the folder in a runtime
// folder only the user can enter; the lock tells later starts where. A later start sends its files and waits for the answer: the
// running program takes them at once and says so, and answers again once
// they have been opened (or the photographer told why not) and its window
// is on show; or it says it is ending, and the later start runs in its
// place once it has gone, with its own files. The running program takes
// only project files that exist (HandOverMessage).
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Where the socket of this start's program folder lies; no path, and
    // the cause in a person's words, when there is nowhere safe for it.
    struct Place {
        QString path;
        QString problem;
    };
    static Place socketPlace();
    static QString socketPath() { return socketPlace().path; }
    // The path for a program folder: "<folder>/folvane.sock" while it fits a
    // socket's address (107 bytes), else "folvane-<16 hex digits of the
    // folder's SHA-256>.sock" in the folder `runtime` gives (asked only
    // then; empty: no socket).
    static QString socketPathFor(const QString& programFolder, const std::function<QString()>& runtime);
    // "folvane-<16 hex digits of the folder's SHA-256>.sock" in the private
    // runtime folder: where the socket goes when the program folder is open
    // to others or cannot hold one. Empty when there is no such folder
    // (`problem` then says why) or the path is too long.
    static QString runtimeSocketPath(const QString& programFolder, QString* problem = nullptr);
    // 16 hex digits of the folder's SHA-256: a short name that tells one
    // program folder from any other in the runtime folder.
    static QString folderDigest(const QString& programFolder);
    // A folder for sockets that only the user can enter: $XDG_RUNTIME_DIR
    // when it is the user's own and closed to others, else
    // "<temp>/folvane-<uid>", made 0700 and taken only when it is the user's
    // own real folder closed to others; empty when neither is (`problem`
    // then says what is wrong with the second).
    static QString privateRuntimeFolder(QString* problem = nullptr);
    // True when a program accepts connections on the socket at `path` and
    // is a process of this user's (the system's word for the socket's
    // peer). Nothing is sent.
    static bool answersAsTheUser(const QString& path);
    // The longest socket path the system takes, in bytes.
    static constexpr int kMaxPathBytes = 107;

    // What the running program answered a later start.
    enum class Answer {
        Shown,       // its window is on show and the files were opened (or told)
        Ending,      // it is ending, and did not open the files
        Dropped,     // the connection ended without an answer
        TimedOut,    // it did not take the files within the time given
        Unreachable, // nothing listens at the path
    };
    // How long a later start waits for the running program to take its
    // files. Once taken, it waits for them to be opened for as long as that
    // takes (a question on show there, a run, the program's own start-up):
    // the program is alive and has said so.
    static constexpr int kAnswerMs = 30000;
    static Answer handOverTo(const QStringList& files, const QString& path, int answerMs = kAnswerMs);
    // True when a running program showed its window and opened the files.
    static bool handOver(const QStringList& files, const QString& path = socketPath())
    {
        return handOverTo(files, path) == Answer::Shown;
    }

    struct Host {
        // The files of a later start (none: it only asks for the window),
        // under a number of its own. The host opens them once it can and
        // then calls opened() with that number.
        std::function<void(int start, const QStringList& files)> receive;
        // Brings the program's window to the front; false when the program
        // shows none (it is ending): the later start is then told so.
        std::function<bool()> showWindow;
    };
    // Listens for later starts at `path`. It never takes the place of a
    // socket some program still answers on, nor of anything that is no
    // socket: problem() then says why it does not listen.
    SingleInstance(Host host, const QString& path, QObject* parent = nullptr);
    // Takes each file of a later start and answers it at once.
    explicit SingleInstance(std::function<void(const QString& file)> receive, const QString& path = socketPath(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;
    bool isListening() const;
    QString problem() const { return m_problem; }
    // Later starts whose files have come and who wait for their answer.
    int waitingStarts() const { return int(m_waiting.size()); }
    // Whether later start `start` still waits for its answer (it has not
    // gone: a start that gave up has said it opened nothing).
    bool waits(int start) const;

    // The files of later start `start` have been opened, or the
    // photographer told why not: it is answered, once the window is on
    // show (Ending when the program shows none).
    void opened(int start);
    // The program is ending: every later start, waiting or to come, is told
    // so and no file is taken any more; the socket goes.
    void stop();

private:
    struct Waiting {
        int start = 0;
        QPointer<QLocalSocket> socket;
    };
    void listenAt(const QString& path);
    void acceptConnection();
    void take(QLocalSocket* socket, const QStringList& files);
    void answer(const Waiting& waiting, bool shown);

    Host m_host;
    QLocalServer* m_server;
    QString m_problem;
    int m_openConnections = 0;
    int m_lastStart = 0;
    bool m_stopped = false;
    QList<Waiting> m_waiting;
};
