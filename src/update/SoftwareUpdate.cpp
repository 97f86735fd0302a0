#include "update/SoftwareUpdate.h"

#include "app/ServerAddress.h"
#include "app/SettingsSource.h"
#include "net/CertificateRefusal.h"
#include "update/UpdateContext.h"
#include "update/UpdateDownloadThread.h"
#include "update/UpdateWindowHost.h"

#include <QUrl>

namespace SoftwareUpdate {
namespace {

constexpr int kCheckTimeoutSeconds = 4;
const QString kVersionFilePath = QStringLiteral("/crm_scripts/folvane/v2/softwareupdate.txt");
const QString kCatalogueVersionPath = QStringLiteral("/crm_scripts/folvane/v2/softwareupdatesupplierv1.txt");
const QString kCatalogueFolderPath = QStringLiteral("/crm_scripts/folvane/v2/");

const QString kUnreachable = QStringLiteral("We couldn't reach the server, please try again later.");
const QString kNoVersionFile = QStringLiteral(
    "We couldn't check for updates: the server's answer did not hold the version numbers. Please try again later.");
const QString kPaidUpgrade = QStringLiteral(
    "Folvane has an awesome new upgrade, check out the link for more details including pricing.");
const QString kPaidUpgradeWithoutPage = QStringLiteral(
    "Folvane has an awesome new upgrade. No address of its download page is set here (\"websiteAddress\" in "
    "settings.conf).");
const QString kUpToDate = QStringLiteral("You're all up to date. Good times.");
const QString kFreeUpdate = QStringLiteral(
    "Looks like you're running behind! You have a free update available for Folvane.");

// The version file as the server answered it. Without an address nothing
// is asked, and the reply says so.
HttpReply versionFileThrough(const std::function<HttpReply(const QString&, int)>& fetch)
{
    const QString server = serverAddress();
    HttpReply none;
    if (server.isEmpty()) {
        none.result = HttpReply::kNoServerAddress;
        return none;
    }
    if (!fetch)
        return none;
    return fetch(server + kVersionFilePath, kCheckTimeoutSeconds);
}

HttpReply versionFile()
{
    return versionFileThrough(updateContext().fetch);
}

// The text of a reply that counts as the version file: a whole reply with a
// success status. An error page is no version file, whatever it holds.
QString versionText(const HttpReply& reply)
{
    return reply.ok() ? QString::fromUtf8(reply.body) : QString();
}

// What the manual check tells when it learned no version: the one sentence
// of a server out of reach when that is what happened, else what the server
// did answer.
QString noVersionMessage(const HttpReply& reply)
{
    // Nothing was asked: no server was out of reach, and asking again later
    // changes nothing.
    if (reply.noServerAddress())
        return QStringLiteral("We couldn't check for updates: ") + ServerAddress::missingCause() + QLatin1Char('.');
    if (reply.ok())
        return kNoVersionFile;
    if (reply.connectivityProblem() || reply.result == -1 || Net::isCertificateRefusal(reply.result))
        return Net::noAnswerText(kUnreachable);
    return QStringLiteral("We couldn't check for updates: ") + reply.problem() + QStringLiteral(". Please try again later.");
}

struct OnlineVersion {
    int major = 0;
    QString text;
};

OnlineVersion readVersion(const QString& answer, const QString& suffix)
{
    OnlineVersion online;
    online.major = getVersionOnline(QStringLiteral("majorversion") + suffix, answer);
    const int minor = getVersionOnline(QStringLiteral("minorversion") + suffix, answer);
    const int bug = getVersionOnline(QStringLiteral("bugversion") + suffix, answer);
    online.text = QString::number(online.major) + QString::number(minor) + QString::number(bug);
    return online;
}

void markOnline()
{
    if (updateContext().markOnline)
        updateContext().markOnline();
}

// Runs the main window's download thread, or asks the window's opening to.
void startDownload()
{
    UpdateWindowHost* window = updateContext().mainWindow ? updateContext().mainWindow() : nullptr;
    UpdateDownloadThread* thread = window ? window->ThreadDownloadUpdate() : nullptr;
    if (thread) {
        if (!thread->isRunning())
            thread->run();
        return;
    }
    if (updateContext().requestDownloaderAtOpen)
        updateContext().requestDownloaderAtOpen();
}

} // namespace

ModuleState& state()
{
    static ModuleState* shared = new ModuleState;
    return *shared;
}

void resetState()
{
    ModuleState& s = state();
    for (SharedText* text : {&s.currentOnlineVersion, &s.installerVersion, &s.downloadStatus, &s.downloadProblem,
                             &s.message, &s.link, &s.supplierFileName, &s.supplierFileProblem})
        text->set(QString());
    s.installerFileSize = 0;
    s.paidUpgrade = false;
    s.openAfterUpdate = true;
}

QString serverAddress() { return ServerAddress::value(); }

QString runningVersionText()
{
    const UpdateContext& c = updateContext();
    return QString::number(c.majorVersion) + QString::number(c.minorVersion) + QString::number(c.bugVersion);
}

bool sortsBefore(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

namespace {
// The automatic check on the version file's reply. A check at the quit
// starts no download: nothing would be left to finish it.
bool updateIsAvailable(const HttpReply& reply, bool forReal, bool mayStartDownload)
{
    const QString answer = versionText(reply);
    const OnlineVersion online = readVersion(answer, forReal ? QStringLiteral("forreal") : QString());
    const QString running = runningVersionText();
    ModuleState& s = state();

    s.currentOnlineVersion.set(QString());
    if (online.major > 0) {
        markOnline();
        s.currentOnlineVersion.set(online.text);
    }
    const QString current = s.currentOnlineVersion.get();

    if (InstallerDownloaded()) {
        const QString ready = s.installerVersion.get();
        // Without an answer `current` is empty, so a newer archive is ready
        // without the server.
        if (sortsBefore(running, ready) && !sortsBefore(ready, current)) {
            s.paidUpgrade = false;
            return true;
        }
        DeleteInstaller();
    }
    if (updateContext().majorVersion < online.major) {
        s.paidUpgrade = true;
        return true;
    }
    if (mayStartDownload && !current.isEmpty() && sortsBefore(running, current))
        startDownload();
    return false;
}
} // namespace

bool UpdateIsAvailable(bool forReal)
{
    return updateIsAvailable(versionFile(), forReal, true);
}

bool UpdateIsAvailable(bool forReal, const ReplyFetch& fetch)
{
    return updateIsAvailable(versionFileThrough(fetch), forReal, true);
}

bool freeUpdateReadyAtQuit(const ReplyFetch& fetch)
{
    return updateIsAvailable(versionFileThrough(fetch), false, false) && !state().paidUpgrade.load();
}

bool UpdateIsAvailableManual()
{
    return UpdateIsAvailableManual(updateContext().fetch);
}

bool UpdateIsAvailableManual(const ReplyFetch& fetch)
{
    const HttpReply reply = versionFileThrough(fetch);
    const OnlineVersion online = readVersion(versionText(reply), QStringLiteral("forreal"));
    const QString running = runningVersionText();
    ModuleState& s = state();

    s.currentOnlineVersion.set(QString());
    if (online.major <= 0) {
        s.paidUpgrade = false;
        // Without an address no request went out, and a server that
        // answered with an error or a page of its own was reached: each is
        // told as what it is.
        s.message.set(noVersionMessage(reply));
        s.link.set(QString());
        return false;
    }
    markOnline();
    s.currentOnlineVersion.set(online.text);

    if (updateContext().majorVersion < online.major) {
        s.paidUpgrade = true;
        QString site = SettingsSource::instance().value(QStringLiteral("websiteAddress")).trimmed();
        while (site.endsWith(QLatin1Char('/')))
            site.chop(1);
        // The sentence points at the link: without a page to link to it
        // says that none is set, not "check out the link".
        s.message.set(site.isEmpty() ? kPaidUpgradeWithoutPage : kPaidUpgrade);
        s.link.set(site.isEmpty() ? QString() : site + QStringLiteral("/download/"));
        return true;
    }
    if (!sortsBefore(running, online.text)) {
        s.message.set(kUpToDate);
        s.link.set(QString());
        return false;
    }
    bool ready = false;
    if (InstallerDownloaded()) {
        const QString found = s.installerVersion.get();
        ready = sortsBefore(running, found) && QString::compare(found, online.text, Qt::CaseInsensitive) == 0;
        if (!ready)
            DeleteInstaller();
    }
    if (!ready)
        startDownload();
    s.paidUpgrade = false;
    s.message.set(kFreeUpdate);
    s.link.set(QString());
    return true;
}

bool SupplierUpdateIsAvailable(int localMajor, int localMinor)
{
    const ReplyFetch fetch = [](const QString& url, int timeoutSeconds) {
        return updateContext().fetch ? updateContext().fetch(url, timeoutSeconds) : HttpReply{};
    };
    return SupplierUpdateIsAvailable(fetch, serverAddress(), localMajor, localMinor);
}

bool SupplierUpdateIsAvailable(const ReplyFetch& fetch, const QString& server, int localMajor, int localMinor)
{
    HttpReply reply;
    if (server.isEmpty())
        reply.result = HttpReply::kNoServerAddress;
    else if (fetch)
        reply = fetch(catalogueVersionUrl(server), kCheckTimeoutSeconds);
    // An error page is no version file, whatever it holds.
    const QString answer = versionText(reply);
    const int major = getVersionOnline(QStringLiteral("majorversion"), answer);
    const int minor = getVersionOnline(QStringLiteral("minorversion"), answer);
    state().supplierFileName.set(getSupplierFile(QStringLiteral("file"), answer));
    state().supplierFileProblem.set(reply.ok() ? QString() : reply.problem());
    if (localMajor != major)
        return localMajor < major;
    return localMinor < minor;
}

bool SupplierUpdateIsAvailable(const Fetch& fetch, const QString& server, int localMajor, int localMinor)
{
    const ReplyFetch whole = [&fetch](const QString& url, int timeoutSeconds) {
        HttpReply reply;
        reply.body = fetch ? fetch(url, timeoutSeconds).toUtf8() : QByteArray();
        reply.result = reply.body.isEmpty() ? -1 : 0;
        reply.status = reply.body.isEmpty() ? 0 : 200;
        return reply;
    };
    return SupplierUpdateIsAvailable(whole, server, localMajor, localMinor);
}

QString catalogueVersionUrl(const QString& server)
{
    return server + kCatalogueVersionPath;
}

QString catalogueFileUrl(const QString& server, const QString& fileName)
{
    const QString name = fileName.trimmed();
    if (server.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    return server + kCatalogueFolderPath + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

} // namespace SoftwareUpdate
