#pragma once
// A port on 127.0.0.1 that refuses every connection for as long as the
// object lives: a socket bound to it that never listens. While it is held
// the system gives the port to no other socket (no other bind, listener or
// connection takes it), so no fake server of a test running beside this
// one can come to answer there, as one could on a port let go at once.
//
//   RefusingPort refusing;
//   client.get(refusing.url("/version.txt")); // refused
#include <QString>
#include <QtGlobal>

class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path.
    QString url(const QString& path = QStringLiteral("/")) const;

private:
    int m_fd = -1;
    quint16 m_port = 0;
};
