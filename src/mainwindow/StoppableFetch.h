#pragma once
// GETs that wait on the event loop, as CatalogueDownload::fetchKeepingEvents
// does, and that stop() ends: the transfer under way is given up (it answers
// as a transfer that failed) and every later one fails at once. For a window
// whose download a close or a quit stops.
#include "net/HttpReply.h"

#include <QPointer>
#include <QString>

class CurlTransfer;

class StoppableFetch {
public:
    HttpReply get(const QString& url, int timeoutSeconds);
    void stop();
    bool stopped() const { return m_stopped; }

private:
    QPointer<CurlTransfer> m_transfer;
    bool m_stopped = false;
};
