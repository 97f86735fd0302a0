#include "mainwindow/CatalogueDownload.h"

#include "app/Exceptions.h"
#include "app/FileErrors.h"
#include "app/ServerAddress.h"
#include "app/ProgramFolder.h"
#include "app/StoreFileWrite.h"
#include "net/CurlTransfer.h"
#include "suppliers/CatalogueCheck.h"
#include "update/SoftwareUpdate.h"

#include <QEventLoop>

#include <cerrno>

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

QString noFileMessage(const QString& reason)
{
    return QStringLiteral("The supplier file could not be downloaded: ") + reason
        + QStringLiteral(". Your album suppliers stay as they were.");
}

QString writeFailedMessage(const Result& result, const QString& permissionText)
{
    // Only a refusal of the system is about permissions; a full disk, a
    // folder in the file's place or a failed read is told as what it is.
    const bool permissions = result.error == EACCES || result.error == EPERM || result.error == EROFS
                             || (result.error == 0 && FileErrors::isPermissions(result.reason));
    if (permissions)
        return permissionText + result.reason;
    return QStringLiteral("The supplier file could not be written: ")
        + (result.reason.isEmpty() ? QStringLiteral("the system gave no reason") : result.reason)
        + QStringLiteral(". Your album suppliers stay as they were.");
}

QString serverProblem(const QString& server, const FetchBytes& fetch, int timeoutSeconds)
{
    if (server.isEmpty() || !fetch)
        return QString();
    const HttpReply reply = fetch(server + QStringLiteral("/crm_scripts/folvane/v2/softwareupdate.txt"), timeoutSeconds);
    if (reply.connectivityProblem() || reply.result == -1)
        return QString();
    if (reply.ok())
        return SoftwareUpdate::getVersionOnline(QStringLiteral("majorversion"), QString::fromUtf8(reply.body)) > 0
                   ? QString() // it answers now: the offline message was the moment's
                   : QStringLiteral("its answer did not hold the version numbers");
    return reply.problem();
}

QString serverProblemMessage(const QString& problem)
{
    return QStringLiteral("Folvane did not ask our server for the supplier file: the server's software-update file, "
                          "which Folvane asks for first, could not be read, as ")
        + problem + QStringLiteral(". Your album suppliers stay as they were; please try again later.");
}

Result download(const QString& server, const QString& fileName, const FetchBytes& fetch, int timeoutSeconds,
                const StartupChecks::CatalogueStore& store, const QString& whyNoName)
{
    Result result;
    const QString url = SoftwareUpdate::catalogueFileUrl(server, fileName);
    if (url.isEmpty() || !fetch) {
        result.outcome = Outcome::NoFile;
        // No name: the version file that gives it did not come, or came
        // without one; each is what it is.
        result.reason = server.isEmpty() ? ServerAddress::missingCause()
                        : !fileName.trimmed().isEmpty()
                            ? QStringLiteral("the file name our server gave is not one Folvane asks for")
                        : whyNoName.isEmpty()
                            ? QStringLiteral("our server did not say which file holds the suppliers")
                            : QStringLiteral("the version file that names it on our server could not be read, as ")
                                  + whyNoName;
        return result;
    }
    const HttpReply answer = fetch(url, timeoutSeconds);
    if (!answer.ok()) {
        // An error page is no catalogue, whatever it holds; a transfer that
        // ended early says how.
        result.outcome = Outcome::NoFile;
        result.reason = answer.problem();
        return result;
    }
    const QByteArray& reply = answer.body;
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
        result.error = written.error;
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

HttpReply get(const QString& url, int timeoutSeconds, QEventLoop::ProcessEventsFlags flags)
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
        loop.exec(flags);
    return transfer.reply();
}

HttpReply fetchKeepingEvents(const QString& url, int timeoutSeconds)
{
    return get(url, timeoutSeconds, QEventLoop::AllEvents);
}

} // namespace CatalogueDownload
