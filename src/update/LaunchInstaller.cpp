// The install step: the waiting archive's signature is checked once more
// (the file may have changed since the download) and the archive goes to
// the platform's installer. One install at a time.
#include "update/LaunchInstaller.h"

#include "app/Answers.h"
#include "app/DebugLog.h"
#include "update/LinuxInstaller.h"
#include "update/MacScriptInstaller.h"
#include "update/PackageSignature.h"
#include "update/SoftwareUpdate.h"
#include "update/UpdateContext.h"

#include <QFile>
#include <QFileInfo>

namespace SoftwareUpdate {
namespace {

std::unique_ptr<UpdateInstaller>& installed()
{
    static std::unique_ptr<UpdateInstaller> installer;
    return installer;
}

bool g_installing = false;

QByteArray readSignature(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(PackageSignature::kSignatureBytes + 1);
}

} // namespace

void setInstaller(std::unique_ptr<UpdateInstaller> installer)
{
    installed() = std::move(installer);
}

UpdateInstaller& installer()
{
    if (!installed()) {
#ifdef Q_OS_MACOS
        installed() = std::make_unique<MacScriptInstaller>();
#else
        installed() = std::make_unique<LinuxInstaller>();
#endif
    }
    return *installed();
}

void LaunchInstaller()
{
    // A quit during an install's message box must not start a second one.
    if (g_installing)
        return;
    g_installing = true;
    struct Done { ~Done() { g_installing = false; } } done;

    const QString version = state().installerVersion.get();
    if (version.isEmpty())
        return;
    const QString archive = archivePath(version);
    if (!QFileInfo(archive).isFile())
        return;
    const PackageSignature::Check check = PackageSignature::verifyFile(archive, readSignature(signaturePath(version)));
    const bool manual = state().openAfterUpdate.load();
    if (!check.ok) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("Update %1 not installed: %2").arg(version, check.problem));
        DeleteInstaller();
        if (manual)
            Answers::notice(QStringLiteral("The downloaded update did not pass its check and has been deleted. "
                                           "Please try again later."));
        return;
    }
    InstallRequest request;
    request.archive = archive;
    request.version = version;
    request.downloadFolder = downloadFolder();
    request.openAfterUpdate = manual;
    installer().install(request);
}

bool quitInstalls()
{
    if (!InstallerDownloaded())
        return false;
    if (installer().installsAtQuit())
        return true;
    DebugLog::ZSSaveDebugLog(
        QStringLiteral("Update %1 waits for Help > Software Update").arg(state().installerVersion.get()));
    return false;
}

void installAtQuit(const ReplyFetch& fetch, const std::function<bool()>& stillWanted)
{
    // Only a downloaded update can be installed at the quit, and only where
    // the platform's installer installs at a quit: otherwise the answer
    // could change nothing, and nothing is asked. With one, the version
    // file says whether it still stands (one a newer version has passed
    // since is not installed, nor is anything when a paid upgrade is all
    // there is); a server out of reach does not keep it from being
    // installed.
    if (!quitInstalls())
        return;
    const bool ready = freeUpdateReadyAtQuit(fetch ? fetch : updateContext().fetch);
    if (!ready || (stillWanted && !stillWanted()))
        return;
    state().openAfterUpdate = false;
    LaunchInstaller();
}

} // namespace SoftwareUpdate
