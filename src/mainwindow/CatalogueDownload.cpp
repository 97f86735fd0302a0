#include "mainwindow/CatalogueDownload.h"

#include "app/Exceptions.h"
#include "app/ProgramFolder.h"
#include "app/StoreFileWrite.h"
#include "net/CurlTransfer.h"
#include "suppliers/CatalogueCheck.h"
#include "update/SoftwareUpdate.h"

#include <QEventLoop>

namespace CatalogueDownload {

bool isComplete(const QByteArray& text)
{
    // The marker is plain ASCII, so lower-casing the bytes finds it in any
    // encoding that keeps ASCII as it is.
    return text.toLower().contains("this is the end");
}

QString refusedMessage(const QString& reason)
{
    return QStringLiteral("The downloaded supplier file was not used: ") + reason
        + QStringLiteral(". Your album suppliers stay as they were.");
}

Result download(const QString& server, const QString& fileName, const FetchBytes& fetch, int timeoutSeconds,
                const StartupChecks::CatalogueStore& store)
{
    Result result;
    const QString url = SoftwareUpdate::catalogueFileUrl(server, fileName);
    const QByteArray reply = url.isEmpty() || !fetch ? QByteArray() : fetch(url, timeoutSeconds);
    if (!isComplete(reply))
        return result;
    // Checked before anything is written: the photographer's catalogue is
    // replaced only by one that can stand in for it.
    const QString problem = CatalogueCheck::problem(reply);
    if (!problem.isEmpty()) {
        result.outcome = Outcome::Refused;
        result.reason = problem;
        return result;
    }

    const StoreFileWrite::Outcome written = StoreFileWrite::replaceStore(store.file, reply, ProgramFolder::kPrivateFile);
    if (!written.written) {
        result.outcome = Outcome::WriteFailed;
        result.reason = written.problem();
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
