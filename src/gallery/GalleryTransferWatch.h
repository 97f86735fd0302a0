#pragma once
// What an upload run hands each service's upload of one spread: the run's
// stop flag, which ends the transfer under way at its next progress call
// (libcurl makes one at least every second, also while nothing flows), and a
// receiver of the bytes sent so far for the progress line. Both are used on
// the upload thread only.
#include <QString>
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

// What a spread the service did not take says of the spreads after it.
enum class GalleryRefusal {
    ThisSpread,  // this spread alone (its file, a transfer that broke off): the run goes on
    EverySpread, // the service would answer every spread the same way (the sign-in,
                 // the place, a 4xx, its own error, an answer it cannot be understood
                 // in): the run stops
    Busy,        // the service turned the spread away as busy (429), so it did
                 // nothing: the spread is sent again after a pause, a few times,
                 // before the run stops
};

// One spread's upload as the run hears of it.
struct GalleryUploadOutcome {
    bool ok = false;
    QString message; // for the run's report when not ok; empty when the export told already
    GalleryLink link = GalleryLink::Fine; // what the transfer learned of the connection
    GalleryRefusal refusal = GalleryRefusal::ThisSpread;
    int retryAfterSeconds = -1; // the service's "Retry-After"; negative when it gave none
    // The whole spread was sent and no answer says what became of it (lost,
    // cut, the service's error, a page, a garbled text, a Cancel while the
    // answer was awaited): the service may have taken it. Such a spread is
    // told as one that may have gone up, never as one that did not, and is
    // never sent again without asking.
    bool mayHaveArrived = false;
    // The failure is the account's sign-in (refused, lapsed, missing): the
    // next step is to sign in again, not to press Upload again.
    bool signInRefused = false;
};

struct GalleryTransferWatch {
    const std::atomic<bool>* stop = nullptr;
    std::function<void(qint64 sent, qint64 total)> sent;

    bool stopped() const { return stop && stop->load(std::memory_order_acquire); }
};
