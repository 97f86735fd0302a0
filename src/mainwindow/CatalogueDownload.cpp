#include "mainwindow/CatalogueDownload.h"

#include "app/Exceptions.h"
#include "net/CurlTransfer.h"
#include "update/SoftwareUpdate.h"

#include <QEventLoop>
#include <QSaveFile>

namespace CatalogueDownload {

bool isComplete(const QByteArray& text)
{
    // The marker is plain ASCII, so lower-casing the bytes finds it in any
    // encoding that keeps ASCII as it is.
    return text.toLower().contains("this is the end");
}

Result download(const QString& server, const QString& fileName, const FetchBytes& fetch, int timeoutSeconds,
                const StartupChecks::CatalogueStore& store)
{
    Result result;
    const QString url = SoftwareUpdate::catalogueFileUrl(server, fileName);
    const QByteArray reply = url.isEmpty() || !fetch ? QByteArray() : fetch(url, timeoutSeconds);
    if (!isComplete(reply))
        return result;

    QSaveFile out(store.file);
    if (!out.open(QIODevice::WriteOnly) || out.write(reply) != reply.size() || !out.commit()) {
        result.outcome = Outcome::WriteFailed;
        result.reason = out.errorString();
        return result;
    }
    try {
        if (store.reload)
            store.reload();
    } catch (const IOException& e) {
        result.outcome = Outcome::WriteFailed;
        result.reason = e.message();
        return result;
    }
    result.outcome = Outcome::Written;
    return result;
}

Reply get(const QString& url, int timeoutSeconds, QEventLoop::ProcessEventsFlags flags)
{
    CurlTransfer transfer;
    transfer.setOptionURL(url);
    transfer.setOptionTimeOut(timeoutSeconds);
    transfer.setOptionConnectTimeOut(timeoutSeconds);
    transfer.setCollectOutputData(true);
    QEventLoop loop;
    Reply reply;
    QObject::connect(&transfer, &CurlTransfer::Finished, &loop, [&](int r) {
        reply.curlResult = r;
        loop.quit();
    });
    transfer.PerformMT();
    if (reply.curlResult == -1)
        loop.exec(flags);
    reply.status = transfer.responseCode();
    reply.body = transfer.OutputData();
    return reply;
}

QByteArray fetchKeepingEvents(const QString& url, int timeoutSeconds)
{
    const Reply reply = get(url, timeoutSeconds, QEventLoop::AllEvents);
    // An error page is no catalogue, whatever it holds.
    if (reply.curlResult != 0 || reply.status != 200)
        return {};
    return reply.body;
}

} // namespace CatalogueDownload
