#pragma once
// One running program per user: a later start hands its files over to the
// running program (which opens them as if the desktop had) and ends. The
// hand-over goes through a local socket only the user can reach, in the
// user's runtime folder or else in the program's private folder. The running
// program takes only project files that exist (HandOverMessage).
#include <QObject>
#include <QStringList>
#include <functional>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket's path: "<runtime folder>/folvane-<user>.sock".
    static QString socketPath();
    // The same for a given runtime folder; empty: the program's folder.
    static QString socketPathIn(const QString& runtimeFolder);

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
