#include "mainwindow/StoppableFetch.h"

#include "net/CurlTransfer.h"

#include <QEventLoop>

HttpReply StoppableFetch::get(const QString& url, int timeoutSeconds)
{
    if (m_stopped)
        return HttpReply{};
    CurlTransfer transfer;
    transfer.setOptionURL(url);
    transfer.setOptionTimeOut(timeoutSeconds);
    transfer.setOptionConnectTimeOut(timeoutSeconds);
    transfer.setCollectOutputData(true);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&transfer, &CurlTransfer::Finished, &loop, [&](int) {
        finished = true;
        loop.quit();
    });
    m_transfer = &transfer;
    transfer.PerformMT();
    if (!finished)
        loop.exec(QEventLoop::AllEvents);
    m_transfer = nullptr;
    if (m_stopped)
        return HttpReply{};
    return transfer.reply();
}

void StoppableFetch::stop()
{
    m_stopped = true;
    // The transfer ends at its next progress report; its loop then returns.
    if (m_transfer)
        m_transfer->Cancel();
}
