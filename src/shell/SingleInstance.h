#pragma once
// One running program per configuration folder: a later start of the same
// user with the same home hands its files over to the running program
// (which opens them as if the desktop had) and ends. The hand-over goes
// through a local socket in the program's private folder
// ("~/.config/Folvane/folvane.sock"), so two homes of one user (another
// HOME, another XDG_CONFIG_HOME) never hand albums to each other. Where that
// path is too long for a socket's address, the socket is named after a hash
// of the folder in a runtime folder only the user can enter. The running
// program takes only project files that exist (HandOverMessage).
#include <QObject>
#include <QStringList>
#include <functional>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket's path for this start's program folder; empty when there
    // is nowhere private for it (each start then runs on its own).
    static QString socketPath();
    // The path for a program folder: "<folder>/folvane.sock" while it fits a
    // socket's address (107 bytes), else "folvane-<16 hex digits of the
    // folder's SHA-256>.sock" in the folder `runtime` gives (asked only
    // then; empty: no socket).
    static QString socketPathFor(const QString& programFolder, const std::function<QString()>& runtime);
    // A folder for sockets that only the user can enter: $XDG_RUNTIME_DIR
    // when it is the user's own and closed to others, else
    // "<temp>/folvane-<uid>", made 0700 and taken only when it is the user's
    // own real folder closed to others; empty when neither is.
    static QString privateRuntimeFolder();
    // The longest socket path the system takes, in bytes.
    static constexpr int kMaxPathBytes = 107;

    // Sends the files to a running program; false when none answers.
    static bool handOver(const QStringList& files, const QString& path = socketPath());

    // Listens for later starts; each file they hand over goes to `receive`.
    explicit SingleInstance(std::function<void(const QString& file)> receive,
                            const QString& path = socketPath(), QObject* parent = nullptr);
    ~SingleInstance() override;
    bool isListening() const;

private:
    void acceptConnection();

    std::function<void(const QString&)> m_receive;
    QLocalServer* m_server;
    int m_openConnections = 0;
};
