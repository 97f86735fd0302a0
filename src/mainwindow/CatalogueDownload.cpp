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

QByteArray fetchKeepingEvents(const QString& url, int timeoutSeconds)
{
    CurlTransfer transfer;
    transfer.setOptionURL(url);
    transfer.setOptionTimeOut(timeoutSeconds);
    transfer.setOptionConnectTimeOut(timeoutSeconds);
    transfer.setCollectOutputData(true);
    QEventLoop loop;
    int result = -1;
    QObject::connect(&transfer, &CurlTransfer::Finished, &loop, [&](int r) {
        result = r;
        loop.quit();
    });
    transfer.PerformMT();
    if (result == -1)
        loop.exec();
    // An error page is no catalogue, whatever it holds.
    if (result != 0 || transfer.responseCode() != 200)
        return {};
    return transfer.OutputData();
}

} // namespace CatalogueDownload
