#pragma once
// What an upload run hands each service's upload of one spread: the run's
// stop flag, which ends the transfer under way at its next progress call
// (libcurl makes one at least every second, also while nothing flows), and a
// receiver of the bytes sent so far for the progress line. Both are used on
// the upload thread only.
#include <QtGlobal>

#include <atomic>
#include <functional>

struct GalleryTransferWatch {
    const std::atomic<bool>* stop = nullptr;
    std::function<void(qint64 sent, qint64 total)> sent;

    bool stopped() const { return stop && stop->load(std::memory_order_acquire); }
};
