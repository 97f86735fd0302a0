#pragma once
// GETs that wait on the event loop, as CatalogueDownload::fetchKeepingEvents
// does, and that stop() ends: the transfer under way is given up (it answers
// as a transfer that failed) and every later one fails at once. For a window
// whose download a close or a quit stops. Other answers the window waits for
// (the online test) are waited for here too, and stop() ends those waits.
#include "net/HttpReply.h"

#include <QEventLoop>
#include <QPointer>
#include <QString>
#include <functional>

class CurlTransfer;

class StoppableFetch {
public:
    HttpReply get(const QString& url, int timeoutSeconds);
    // Asks `ask` (which calls the answer it is given once, at once or later,
    // unless the context it is given has gone) and waits for the answer with
    // the events running; false once stopped.
    using Ask = std::function<void(QObject* context, std::function<void(bool)> answer)>;
    bool waitFor(const Ask& ask);
    void stop();
    bool stopped() const { return m_stopped; }

    // How long every fetch waits for its server in place of the time-out
    // it asks for (0, as at start: its own). A test of a quit during the
    // wait lengthens it, so that no time-out ends the wait before the quit
    // comes, however late.
    static void setTimeLimit(int seconds);

private:
    QPointer<CurlTransfer> m_transfer;
    QPointer<QEventLoop> m_wait;
    bool m_stopped = false;
};
