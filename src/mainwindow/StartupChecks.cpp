#include "mainwindow/StartupChecks.h"
#include "mainwindow/CatalogueDownload.h"

#include "app/Answers.h"
#include "app/DebugLog.h"
#include "app/FileErrors.h"
#include "app/FileProbes.h"
#include "app/ServerAddress.h"
#include "app/StoreFileRead.h"
#include "app/SettingsSource.h"
#include "app/VersionText.h"
#include "update/SoftwareUpdate.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

namespace StartupChecks {
namespace {

const QString kReadFailed = QStringLiteral("We cannot read supplier file due to anti-virus or restricted file permission. ");
const QString kWriteFailed = QStringLiteral("We cannot update supplier file due to anti-virus or restricted file permission. ");
const QString kOffline = QStringLiteral("It looks like we couldn't contact our server to download the latest album suppliers "
                                        "file. Please make sure you are online and restart Folvane.");
const QString kIncomplete = QStringLiteral("The supplier file is incomplete. Please restart Folvane to retry downloading.");


} // namespace

HttpReply fetchBytesHoldingUserInput(const QString& url, int timeoutSeconds)
{
    return CatalogueDownload::get(url, timeoutSeconds, QEventLoop::ExcludeUserInputEvents);
}

QString fetchHoldingUserInput(const QString& url, int timeoutSeconds)
{
    const HttpReply reply = fetchBytesHoldingUserInput(url, timeoutSeconds);
    return reply.ok() ? QString::fromUtf8(reply.body) : QString();
}

QString versionItem(const QString& text, const QString& key)
{
    return SoftwareUpdate::getSupplierFile(key, text).trimmed();
}

bool refreshCatalogue(const CatalogueStore& store, const StartupNetwork& net)
{
    bool complete = false;
    {
        // Only a regular file: a pipe in its place would hold the start.
        QFile file;
        QString problem;
        // A file larger than any catalogue is no complete one (its store
        // has set it aside, or could not): it is not read.
        if (Globals::openRegularFile(file, store.file, &problem)) {
            complete = StoreFileRead::sizeProblem(file.size()).isEmpty()
                       && CatalogueDownload::isComplete(file.read(StoreFileRead::kLargestStore));
            if (file.error() != QFileDevice::NoError)
                problem = file.errorString();
        }
        // What stands there could not be read, for a reason that may pass
        // (its permissions, a fault of the disk) or because it is no file:
        // it is told by its cause and is not the program's to replace. Only
        // a catalogue that is not there at all is downloaded in its place,
        // without a word of the read.
        const QFileInfo there(store.file);
        if (!problem.isEmpty() && (there.exists() || there.isSymLink())) {
            if (FileErrors::isPermissions(problem))
                Answers::notice(kReadFailed + problem);
            else
                Answers::notice(QStringLiteral("The supplier file could not be read: ") + problem + QLatin1Char('.'));
            return false;
        }
    }
    const auto stoppedNow = [&net] { return net.stopped && net.stopped(); };
    if (stoppedNow())
        return false;
    // Without a server nothing is asked; a catalogue cut short is still
    // told, as the online test then answers "offline".
    bool newer = false;
    if (!net.serverAddress.isEmpty() && net.fetchBytes)
        newer = SoftwareUpdate::SupplierUpdateIsAvailable(SoftwareUpdate::ReplyFetch(net.fetchBytes), net.serverAddress,
                                                          store.majorVersion, store.minorVersion);
    else if (!net.serverAddress.isEmpty() && net.fetch)
        newer = SoftwareUpdate::SupplierUpdateIsAvailable(net.fetch, net.serverAddress, store.majorVersion,
                                                          store.minorVersion);
    if ((!newer && complete) || stoppedNow())
        return false;
    const CatalogueDownload::FetchBytes fetch = [&net](const QString& url, int timeoutSeconds) {
        if (net.fetchBytes)
            return net.fetchBytes(url, timeoutSeconds);
        HttpReply reply;
        reply.body = net.fetch ? net.fetch(url, timeoutSeconds).toUtf8() : QByteArray();
        reply.result = 0;
        reply.status = reply.body.isEmpty() ? 0 : 200;
        return reply;
    };
    if (net.serverAddress.isEmpty() || !net.isOnline || !net.isOnline()) {
        // A server that answered with an error or a page of its own was
        // reached: that is what is told, not that it could not be contacted.
        const QString problem = stoppedNow()
            ? QString()
            : CatalogueDownload::serverProblem(net.serverAddress, fetch, net.versionTimeoutSeconds);
        if (!stoppedNow())
            Answers::notice(problem.isEmpty() ? kOffline : CatalogueDownload::serverProblemMessage(problem));
        return false;
    }
    if (stoppedNow())
        return false;
    const CatalogueDownload::Result result = CatalogueDownload::download(
        net.serverAddress, SoftwareUpdate::state().supplierFileName.get(), fetch, net.catalogueTimeoutSeconds, store,
        SoftwareUpdate::state().supplierFileProblem.get());
    // A download the quit stopped part-way replaced nothing (a reply cut
    // short is no complete catalogue) and is not told.
    if (stoppedNow())
        return result.outcome == CatalogueDownload::Outcome::Written;
    if (result.outcome == CatalogueDownload::Outcome::Incomplete) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("Supplier catalogue download incomplete"));
        Answers::notice(kIncomplete);
        return false;
    }
    if (result.outcome == CatalogueDownload::Outcome::NoFile) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("Supplier catalogue not downloaded: ") + result.reason);
        Answers::notice(CatalogueDownload::noFileMessage(result.reason) + QStringLiteral(" Folvane tries again at its next start."));
        return false;
    }
    if (result.outcome == CatalogueDownload::Outcome::Refused) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("Supplier catalogue download refused: ") + result.reason);
        Answers::notice(CatalogueDownload::refusedMessage(result.reason));
        return false;
    }
    if (result.outcome == CatalogueDownload::Outcome::WriteFailed) {
        Answers::notice(CatalogueDownload::writeFailedMessage(result, kWriteFailed));
        return false;
    }
    return true;
}

} // namespace StartupChecks

StartupNetwork StartupNetwork::standard(std::function<bool()> isOnline)
{
    StartupNetwork net;
    net.fetch = StartupChecks::fetchHoldingUserInput;
    net.fetchBytes = StartupChecks::fetchBytesHoldingUserInput;
    net.isOnline = std::move(isOnline);
    net.serverAddress = ServerAddress::value();
    return net;
}
