#include "mainwindow/StartupChecks.h"
#include "mainwindow/CatalogueDownload.h"

#include "app/Answers.h"
#include "app/DebugLog.h"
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

QByteArray fetchBytesHoldingUserInput(const QString& url, int timeoutSeconds)
{
    const auto reply = CatalogueDownload::get(url, timeoutSeconds, QEventLoop::ExcludeUserInputEvents);
    if (reply.curlResult != 0 || reply.status < 200 || reply.status > 299)
        return {};
    return reply.body;
}

QString fetchHoldingUserInput(const QString& url, int timeoutSeconds)
{
    return QString::fromUtf8(fetchBytesHoldingUserInput(url, timeoutSeconds));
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
        if (!problem.isEmpty()) {
            Answers::notice(kReadFailed + problem);
            // What stands there could not be read, for a reason that may
            // pass (its permissions, a fault of the disk) or because it is
            // no file: it is not the program's to replace. Only a catalogue
            // that is not there at all is downloaded in its place.
            const QFileInfo there(store.file);
            if (there.exists() || there.isSymLink())
                return false;
        }
    }
    // Without a server nothing is asked; a catalogue cut short is still
    // told, as the online test then answers "offline".
    const bool newer = !net.serverAddress.isEmpty() && net.fetch
                       && SoftwareUpdate::SupplierUpdateIsAvailable(net.fetch, net.serverAddress, store.majorVersion,
                                                                    store.minorVersion);
    if (!newer && complete)
        return false;
    if (net.serverAddress.isEmpty() || !net.isOnline || !net.isOnline()) {
        Answers::notice(kOffline);
        return false;
    }
    const CatalogueDownload::Result result = CatalogueDownload::download(
        net.serverAddress, SoftwareUpdate::state().supplierFileName.get(),
        [&net](const QString& url, int timeoutSeconds) {
            return net.fetchBytes ? net.fetchBytes(url, timeoutSeconds) : net.fetch(url, timeoutSeconds).toUtf8();
        },
        net.catalogueTimeoutSeconds, store);
    if (result.outcome == CatalogueDownload::Outcome::Incomplete) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("Supplier catalogue download incomplete"));
        Answers::notice(kIncomplete);
        return false;
    }
    if (result.outcome == CatalogueDownload::Outcome::Refused) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("Supplier catalogue download refused: ") + result.reason);
        Answers::notice(CatalogueDownload::refusedMessage(result.reason));
        return false;
    }
    if (result.outcome == CatalogueDownload::Outcome::WriteFailed) {
        Answers::notice(kWriteFailed + result.reason);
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
