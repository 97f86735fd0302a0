#pragma once
// One run of a transfer on its own easy handle: everything the run reads and
// writes lives here, so a run on a worker thread shares nothing with the
// object that started it. Internal to the transfer classes.
#include "net/TransferOptions.h"
#include "net/TransferThreads.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <exception>
#include <memory>

class CurlTransfer;

namespace Net {

struct TransferRun {
    TransferOptions options;
    std::shared_ptr<std::atomic<bool>> cancel;
    // Net::transferStops() when the run was made (see stopTransfersUnderWay):
    // one still waiting for a thread is stopped too.
    int stopsAtStart = transferStops();
    // The object whose handlers are called; only for runs on its own thread.
    CurlTransfer* handlers = nullptr;

    QByteArray output;
    QByteArray headers;
    QByteArray debug;
    int result = 0;
    int responseCode = 0;
    QString errorText;
    QString remoteAddress;
    // An exception thrown by a handler; it stopped the run.
    std::exception_ptr error;

    // Bytes of the reply seen so far, and the limit they passed (0: none).
    qint64 bodyBytes = 0;
    qint64 headerBytes = 0;
    qint64 exceededLimit = 0;

    qint64 lastDownloaded = -1, lastDownloadTotal = -1, lastUploaded = -1, lastUploadTotal = -1;

    // A callback (the reply's bytes, its headers, the transcript) found no
    // memory: the run stops and ends as one that ran out of memory.
    bool foundNoMemory = false;

    // Runs the transfer to its end (never throws). Memory that runs out on
    // the way ends it with CURLE_OUT_OF_MEMORY, nothing of the reply kept,
    // and its error text says so.
    void execute();

    // Calls from the library's callbacks.
    size_t write(const char* data, size_t bytes);
    size_t header(const char* data, size_t bytes);
    int progress(qint64 downloadTotal, qint64 downloaded, qint64 uploadTotal, qint64 uploaded);
    void debugMessage(int kind, const char* data, size_t bytes);

private:
    void perform();
    void ranOutOfMemory();
};

// Cuts every connection of the runs under way now: each ends at once, as a
// stopped run does (stopTransfersUnderWay).
void cutConnectionsUnderWay();
// The same for the runs of one cancel flag (CurlTransfer::Cancel), once set.
void cutConnectionsOf(const std::atomic<bool>* cancel);

} // namespace Net
