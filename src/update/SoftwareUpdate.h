#pragma once
// The software update's process-wide state and routines. The checks run on
// the main thread; the installer download runs on its own thread and shares
// this state with them: flags and numbers are atomics, texts sit behind a
// mutex, so no reader ever sees half a value.
#include "app/VersionText.h"
#include "net/HttpReply.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>

namespace SoftwareUpdate {

// A text shared between threads.
class SharedText {
public:
    QString get() const { QMutexLocker lock(&m_mutex); return m_value; }
    void set(const QString& value) { QMutexLocker lock(&m_mutex); m_value = value; }
    bool isEmpty() const { return get().isEmpty(); }

private:
    mutable QMutex m_mutex;
    QString m_value;
};

struct ModuleState {
    // Version text found online by the last check; empty until known.
    SharedText currentOnlineVersion;
    // Version text of the complete archive the last scan found.
    SharedText installerVersion;
    // "", "started", "finished" or "failed".
    SharedText downloadStatus;
    // Why the last download failed, in the photographer's words ("the
    // server answered with an error (HTTP status 500)"); empty while one
    // runs and after one that succeeded.
    SharedText downloadProblem;
    // What the update window shows: the sentence and its link.
    SharedText message;
    SharedText link;
    // The online supplier catalogue's file name (its "file" item).
    SharedText supplierFileName;
    // Why the last catalogue check learned no file name because its version
    // file did not come (the reply's cause in the photographer's words,
    // "the server answered with an error (HTTP status 404)"); empty when
    // the version file came, with or without a name.
    SharedText supplierFileProblem;
    std::atomic<qint64> installerFileSize{0};
    std::atomic<bool> paidUpgrade{false};
    // The installer starts the new version afterwards (false at quit).
    std::atomic<bool> openAfterUpdate{true};
};

// The one state of the run. It outlives every thread: a download that is
// still winding down while the program exits never meets a destroyed state.
ModuleState& state();
// Back to the values of a fresh start (tests).
void resetState();

// The running program's version text: major, minor and bug numbers joined,
// 2.5.3 giving "253".
QString runningVersionText();
// Version texts compare as texts, ignoring case; a text that begins a longer
// one sorts first.
bool sortsBefore(const QString& a, const QString& b);

// The automatic check (start and quit). True when a downloaded newer version
// is ready (paidUpgrade false) or a newer major version exists (paidUpgrade
// true). A free update starts the download, or asks the main window to.
bool UpdateIsAvailable(bool forReal);
// The same through a GET of the caller's (one that a quit can stop).
using ReplyFetch = std::function<HttpReply(const QString& url, int timeoutSeconds)>;
bool UpdateIsAvailable(bool forReal, const ReplyFetch& fetch);
// The quit's check: the version file asked through `fetch` (4 s time-out),
// judged as the automatic check judges it, with no download started. True
// when the downloaded free update is to be installed: newer than what runs
// and not older than the version online (no answer counts as none newer).
bool freeUpdateReadyAtQuit(const ReplyFetch& fetch);
// The check behind Help › Software Update…; its outcome in words goes to
// message and link.
bool UpdateIsAvailableManual();
bool UpdateIsAvailableManual(const ReplyFetch& fetch);

// A synchronous GET: the body, or empty on any failure or the time-out.
using Fetch = std::function<QString(const QString& url, int timeoutSeconds)>;
// A synchronous GET that gives the exchange whole, for a caller that tells
// why nothing came: ReplyFetch, above.

// The supplier catalogue's online version against the local one (major
// first, then minor, as numbers); notes the online file name in
// supplierFileName on every run, empty when no answer came.
bool SupplierUpdateIsAvailable(int localMajor, int localMinor);
// The same through a given GET and server (the start-up's own); the
// reply's cause goes to supplierFileProblem.
bool SupplierUpdateIsAvailable(const ReplyFetch& fetch, const QString& server, int localMajor, int localMinor);
// A GET that gives only the body: a failure is known only as "no reply".
bool SupplierUpdateIsAvailable(const Fetch& fetch, const QString& server, int localMajor, int localMinor);
// The catalogue's version file's address on the server.
QString catalogueVersionUrl(const QString& server);
// The catalogue file's address on the server, or empty when the name is
// unusable: empty after trimming, holding "/" or "\\", or "." / "..". The
// name goes in as one percent-encoded path segment.
QString catalogueFileUrl(const QString& server, const QString& fileName);

// The maker's server address from the settings, without a trailing "/";
// empty when none is configured (then nothing is asked).
QString serverAddress();

// Files of the download folder.
QString downloadFolder();
// The complete archive of a version, and its signature beside it.
QString archivePath(const QString& version);
QString signaturePath(const QString& version);
// The partial download of a version.
QString partialPath(const QString& version);
// A partial download belongs to the download that writes it: that download
// holds a lock on the file from before its first byte until the file has
// its complete name or is gone, and the system lets go of the lock however
// its program ends. Nothing removes, replaces or takes a partial file whose
// lock another holds.
class PartialDownloadClaim {
public:
    explicit PartialDownloadClaim(const QString& path);
    ~PartialDownloadClaim();
    PartialDownloadClaim(const PartialDownloadClaim&) = delete;
    PartialDownloadClaim& operator=(const PartialDownloadClaim&) = delete;
    bool held() const { return m_fd >= 0; }
    // Not held because another download holds the file.
    bool heldByAnother() const { return m_heldByAnother; }
    // Not held, and why, when it is not another download.
    QString problem() const { return m_problem; }

private:
    int m_fd = -1;
    bool m_heldByAnother = false;
    QString m_problem;
};

// Asks the server for the archive's size; sets installerFileSize (0 when no
// number came).
void getInstallerSize();
// Bytes of the running download on disk (the "dl…" file); 0 when none.
qint64 getInstallerDownloadProgress();
// True when a complete archive waits and no download runs; sets
// installerVersion from its name. A partial download no download writes
// any more (a quit, a crash left it) is removed on the way.
bool InstallerDownloaded();
// Deletes the complete archive named by installerVersion (with its
// signature) and "__MACOSX", and empties downloadStatus.
void DeleteInstaller();

// The download thread's body: fetches, checks and names the archive.
// Returns at once (partial file removed) when `cancelled` becomes true.
void downloadInstaller(const std::atomic<bool>& cancelled);

// Installs the waiting archive through the platform's installer, once its
// signature has been checked again. One install at a time.
void LaunchInstaller();
// The quit's part. Only when a downloaded update waits is the version file
// asked for (through `fetch`, the context's GET by default): a free update
// it answers for is passed to the installer with openAfterUpdate false,
// unless `stillWanted` answers false once the reply is in (the photographer
// stopped waiting for it). Without a downloaded update nothing is asked.
void installAtQuit(const ReplyFetch& fetch = {}, const std::function<bool()>& stillWanted = {});
// Whether the quit has anything to install and ask about: a downloaded
// update waits and this platform's installer installs at a quit. Where it
// installs only from Help > Software Update (Linux) the update waits for
// that, as the debug log says, and the quit asks nothing.
bool quitInstalls();

} // namespace SoftwareUpdate
