#pragma once
// What an upload run hands each service's upload of one spread: the run's
// stop flag, which ends the transfer under way at its next progress call
// (libcurl makes one at least every second, also while nothing flows), and a
// receiver of the bytes sent so far for the progress line. Both are used on
// the upload thread only.
#include <QtGlobal>

#include <atomic>
#include <functional>

// What one spread's upload learned of the connection to the service: the
// run stops at the first upload that finds the service out of reach.
enum class GalleryLink {
    Fine,        // the service answered (or nothing was sent)
    Lost,        // the connection broke off during the transfer
    Unreachable, // no connection could be made
};

struct GalleryTransferWatch {
    const std::atomic<bool>* stop = nullptr;
    std::function<void(qint64 sent, qint64 total)> sent;

    bool stopped() const { return stop && stop->load(std::memory_order_acquire); }
};
