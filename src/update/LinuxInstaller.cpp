#include "update/LinuxInstaller.h"

#include "app/Answers.h"
#include "app/DebugLog.h"
#include "net/TransferLimits.h"
#include "update/ShellQuoted.h"
#include "update/SoftwareUpdate.h"
#include "update/UpdateArchive.h"
#include "update/UpdateContext.h"
#include "widgets/controls/DesktopOpen.h"

#include <QDir>
#include <QUrl>

QString LinuxInstaller::readyMessage(const QString& version, const QString& package, bool opened)
{
    const QString how = opened ? QStringLiteral("Your software installer opens it and asks for your password. If it does "
                                                "not open, install it in a terminal with:")
                               : QStringLiteral("No software installer was found on this computer to open it. Install it "
                                                "in a terminal with:");
    return QStringLiteral("The Folvane update %1 is checked and ready: %2\n\n%3\nsudo apt install %4\n\n"
                          "Restart Folvane once it is installed.")
        .arg(version, package, how, shellQuoted(package));
}

bool LinuxInstaller::install(const InstallRequest& request)
{
    if (!request.openAfterUpdate) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("Update %1 waits for Help > Software Update").arg(request.version));
        return false;
    }
    // One folder per version, made afresh: nothing of an earlier attempt
    // can be taken for this package.
    const QString staging = request.downloadFolder + QStringLiteral("/update-") + request.version;
    QDir(staging).removeRecursively();
    const UpdateArchive::Unpacked unpacked = UpdateArchive::unpackPackage(
        request.archive, staging, request.version, Net::TransferLimits::fromSettings().downloadBytes);
    if (!unpacked.ok) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("Update not installed: %1").arg(unpacked.problem));
        SoftwareUpdate::DeleteInstaller();
        QDir(staging).removeRecursively();
        Answers::notice(QStringLiteral("The update could not be installed and has been deleted. %1").arg(unpacked.problem));
        return false;
    }
    if (updateContext().skipUpdateCheck)
        updateContext().skipUpdateCheck();
    SoftwareUpdate::DeleteInstaller();
    // One message whether or not an installer took the package: it says which.
    const bool opened = DesktopOpen::tryOpen(QUrl::fromLocalFile(unpacked.package));
    Answers::notice(readyMessage(unpacked.packageVersion, unpacked.package, opened));
    return true;
}
