// The download thread's body (WindowMain.ThreadDownloadUpdate's run): the
// archive of the online version goes into "dlVQV2update_<version>.zip" as it
// arrives and takes its complete name only once the whole transfer came
// with status 200, at the announced size and under a valid signature.
// Anything less removes the partial file and renames nothing.
#include "update/SoftwareUpdate.h"

#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "app/ProgramFolder.h"
#include "app/SettingsSource.h"
#include "net/DownloadCURL.h"
#include "update/PackageSignature.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <new>

namespace SoftwareUpdate {
namespace {

const QString kArchivePath = QStringLiteral("/downloadfiles/folvane/Folvane2.zip");
constexpr int kDefaultStallSeconds = 60;
constexpr int kSignatureTimeoutSeconds = 30;
// An update is a program archive of some tens of megabytes: when the server
// announces no size, this bounds what a body that never ends may write.
constexpr qint64 kDefaultUpdateSizeLimit = qint64(512) * 1024 * 1024;

// The most an update's archive may hold when no size was announced
// ("updateSizeLimit", in bytes).
qint64 updateSizeLimit()
{
    bool ok = false;
    const qint64 bytes =
        SettingsSource::instance().value(QStringLiteral("updateSizeLimit")).trimmed().toLongLong(&ok);
    return ok && bytes > 0 ? bytes : kDefaultUpdateSizeLimit;
}

// Nothing for this long ends a stalled transfer (sooner when the program's
// low-speed floor, see TransferLimits, asks for less).
int stallSeconds()
{
    const int seconds = SettingsSource::instance().value(QStringLiteral("updateStallSeconds")).trimmed().toInt();
    return seconds > 0 ? seconds : kDefaultStallSeconds;
}

// A download that stops as soon as the program quits.
class CancellableDownload : public DownloadCURL {
public:
    explicit CancellableDownload(const std::atomic<bool>& cancelled) : m_cancelled(cancelled) {}

protected:
    bool Progress(qint64, qint64, qint64, qint64, double) override { return m_cancelled.load(); }

private:
    const std::atomic<bool>& m_cancelled;
};

// Written from the download's thread: the log takes the album's name as the
// GUI thread last published it.
void log(const QString& text)
{
    DebugLog::ZSSaveDebugLog(text);
}

// why goes to the debug log; shown, when given, is what the photographer
// reads of it (a person's words, no transfer library's).
class Failed {
public:
    explicit Failed(QString why, QString shown = QString()) : why(std::move(why)), shown(std::move(shown)) {}
    QString why;
    QString shown;
};

QByteArray fetchSignature(const QString& url, const std::atomic<bool>& cancelled)
{
    CurlTransfer transfer;
    transfer.setOptionURL(url);
    transfer.setOptionTimeOut(kSignatureTimeoutSeconds);
    transfer.setOptionConnectTimeOut(kSignatureTimeoutSeconds);
    transfer.setLowSpeedLimit(1, stallSeconds());
    transfer.setCollectOutputData(true);
    transfer.Perform();
    const HttpReply reply = transfer.reply();
    if (cancelled.load())
        throw Failed(QStringLiteral("cancelled"));
    if (!reply.complete() || reply.status != 200)
        throw Failed(QStringLiteral("no signature (status %1, %2)").arg(reply.status).arg(reply.errorText),
                     reply.ok() ? QStringLiteral("the update's signature did not come") : reply.problem());
    if (reply.body.size() != PackageSignature::kSignatureBytes)
        throw Failed(QStringLiteral("the signature has %1 bytes").arg(reply.body.size()),
                     QStringLiteral("the update's signature could not be read"));
    return reply.body;
}

void download(const QString& version, const std::atomic<bool>& cancelled)
{
    const QString server = serverAddress();
    if (server.isEmpty())
        throw Failed(QStringLiteral("no server address"), QStringLiteral("no server address is set"));
    const QByteArray signature = fetchSignature(server + kArchivePath + QStringLiteral(".sig"), cancelled);

    const QString partial = partialPath(version);
    CancellableDownload transfer(cancelled);
    transfer.setYieldTime(true);
    transfer.setDestination(partial);
    transfer.setWriteInPlace(true); // the update window follows its size
    transfer.setOptionURL(server + kArchivePath);
    transfer.setLowSpeedLimit(1, stallSeconds());
    // A body that never ends stops as soon as it passes the announced size
    // (or the update's own limit when none was announced), not after the
    // whole transfer: nothing beyond that size is ever written, and what was
    // written goes.
    const qint64 announced = state().installerFileSize.load();
    transfer.setExpectedBytes(announced > 0 ? announced : updateSizeLimit());
    const int result = transfer.Perform();
    if (cancelled.load())
        throw Failed(QStringLiteral("cancelled"));
    if (result != 0)
        throw Failed(QStringLiteral("transfer error %1 (%2)").arg(result).arg(transfer.errorText()),
                     transfer.reply().problem());
    if (transfer.responseCode() != 200)
        throw Failed(QStringLiteral("status %1").arg(transfer.responseCode()), transfer.reply().problem());
    const qint64 expected = state().installerFileSize.load();
    const qint64 got = QFileInfo(partial).size();
    if (expected > 0 && got != expected)
        throw Failed(QStringLiteral("%1 bytes where %2 were announced").arg(got).arg(expected),
                     QStringLiteral("it came with %1 bytes where the server had announced %2").arg(got).arg(expected));
    const PackageSignature::Check check = PackageSignature::verifyFile(partial, signature);
    if (!check.ok)
        throw Failed(check.problem, QStringLiteral("it is not signed by the maker, so it was not kept"));

    // The signature waits beside the archive: the install checks it again.
    // Private from its making, like every file the program writes there.
    QSaveFile signatureFile(signaturePath(version));
    if (!signatureFile.open(QIODevice::WriteOnly) || !signatureFile.setPermissions(ProgramFolder::kPrivateFile)
        || signatureFile.write(signature) != signature.size() || !signatureFile.commit())
        throw Failed(QStringLiteral("cannot keep the signature: %1").arg(signatureFile.errorString()));
    const QString complete = archivePath(version);
    QFile::remove(complete);
    if (!QFile::rename(partial, complete))
        throw Failed(QStringLiteral("cannot name the archive %1").arg(complete));
}

} // namespace

void downloadInstaller(const std::atomic<bool>& cancelled)
{
    const QString folder = ProgramFolder::ensure();
    if (folder.isEmpty())
        return;
    // The version names the files: only the digits a check writes.
    const QString version = state().currentOnlineVersion.get();
    if (version.isEmpty() || !std::all_of(version.begin(), version.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return;

    // Another program's download of this version is under way: it is left
    // to finish, and nothing here is changed.
    const PartialDownloadClaim claim(partialPath(version));
    if (!claim.held()) {
        log(claim.heldByAnother() ? QStringLiteral("Update %1 is being downloaded by another program").arg(version)
                                  : QStringLiteral("Update %1 cannot be downloaded to %2: %3")
                                        .arg(version, partialPath(version), claim.problem()));
        return;
    }
    DeleteInstaller();
    state().downloadProblem.set(QString());
    state().downloadStatus.set(QStringLiteral("started"));
    QString shown;
    // Once it is said to have started, however the download ends it is
    // said to have finished or failed.
    try {
        getInstallerSize();
        download(version, cancelled);
        state().downloadStatus.set(QStringLiteral("finished"));
        log(QStringLiteral("Update %1 downloaded and verified").arg(version));
        return;
    } catch (const Failed& failure) {
        log(QStringLiteral("Update download failed: %1").arg(failure.why));
        shown = failure.shown;
    } catch (const FolvaneException& e) {
        log(QStringLiteral("Update download failed: %1").arg(e.message()));
    } catch (const std::bad_alloc&) {
        shown = QStringLiteral("there was not enough memory for it");
    } catch (...) {
        log(QStringLiteral("Update download failed"));
    }
    QFile::remove(partialPath(version));
    QFile::remove(signaturePath(version));
    DeleteInstaller();
    if (cancelled.load())
        return; // the program is ending: nobody is told
    // The update window, which follows the download, says why it ended.
    state().downloadProblem.set(shown.isEmpty() ? QStringLiteral("the download failed") : shown);
    state().downloadStatus.set(QStringLiteral("failed"));
}

} // namespace SoftwareUpdate
