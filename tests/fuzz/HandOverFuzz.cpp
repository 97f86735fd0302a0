// Feeds arbitrary bytes to the single-instance listener as the message of a
// later start: a client connects to the listener's socket, writes the bytes
// and hangs up, and the listener reads them as it does in the running
// program. Nothing may crash or take unbounded memory, and every file handed
// on is one the message named.
#include "FuzzSupport.h"

#include "shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QStringList>
#include <cstdlib>

namespace {
QStringList g_received;

SingleInstance& listener()
{
    static SingleInstance* instance = new SingleInstance(
        [](const QString& file) { g_received << file; }, Fuzz::scratchPath(QStringLiteral("hand-over.sock")));
    return *instance;
}

// Runs events until the listener has let go of every connection, or a
// second has passed.
void settle(const QObject& server)
{
    const QDeadlineTimer deadline(1000);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (!server.findChildren<QLocalSocket*>().isEmpty() && !deadline.hasExpired());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::setUp();
    SingleInstance& server = listener();
    g_received.clear();
    {
        QLocalSocket client;
        client.connectToServer(Fuzz::scratchPath(QStringLiteral("hand-over.sock")));
        if (!client.waitForConnected(1000))
            return 0;
        client.write(reinterpret_cast<const char*>(data), qint64(size));
        client.waitForBytesWritten(1000);
        client.disconnectFromServer();
    }
    settle(server);
    // Names travel as UTF-16 (big-endian) in the message.
    const QByteArray message = Fuzz::bytes(data, size);
    for (const QString& file : g_received) {
        QByteArray encoded;
        for (const QChar c : file)
            encoded.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        if (!message.contains(encoded))
            std::abort();
    }
    return 0;
}
