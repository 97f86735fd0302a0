#include "mainwindow/StoppableFetch.h"

#include "net/CurlTransfer.h"

#include <QEventLoop>

#include <atomic>

namespace {
std::atomic<int> timeLimit{0};
} // namespace

void StoppableFetch::setTimeLimit(int seconds)
{
    timeLimit = seconds;
}

HttpReply StoppableFetch::get(const QString& url, int timeoutSeconds)
{
    if (m_stopped)
        return HttpReply{};
    if (const int limit = timeLimit.load(); limit > 0)
        timeoutSeconds = limit;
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
    if (!finished) {
        m_wait = &loop;
        loop.exec(QEventLoop::AllEvents);
        m_wait = nullptr;
    }
    m_transfer = nullptr;
    if (m_stopped)
        return HttpReply{};
    return transfer.reply();
}

bool StoppableFetch::waitFor(const Ask& ask)
{
    if (m_stopped || !ask)
        return false;
    QEventLoop loop;
    bool answered = false;
    bool answer = false;
    ask(&loop, [&](bool given) {
        answered = true;
        answer = given;
        loop.quit();
    });
    if (!answered) {
        m_wait = &loop;
        loop.exec(QEventLoop::AllEvents);
        m_wait = nullptr;
    }
    return !m_stopped && answered && answer;
}

void StoppableFetch::stop()
{
    m_stopped = true;
    // The transfer ends at its next progress report, and reaches nobody:
    // the wait for it ends now.
    if (m_transfer)
        m_transfer->Cancel();
    if (m_wait)
        m_wait->quit();
}
