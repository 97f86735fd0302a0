#pragma once
// The libcurl upload of one spread, stopped by the run's flag (within a
// second: libcurl asks at least that often) and telling the run how many
// bytes it has sent. After Perform() its reply is judged by the one rule of
// every request that asks a service to do something (Net::judgeReply), with
// what the service's own words said of a whole answer.
#include "gallery/GalleryReplyStatus.h"
#include "gallery/GalleryTransferWatch.h"
#include "net/ReplyVerdict.h"
#include "net/UploadCURL.h"

#include <QFileInfo>

class GalleryWatchedUpload : public UploadCURL {
public:
    explicit GalleryWatchedUpload(const GalleryTransferWatch& watch) : m_watch(watch) {}

    // What the service's words made of a whole answer with a success
    // status: it took the spread, it refused it in its own form (an error
    // object, a refused sign-in), or the answer is not in its form at all.
    enum class Said { Took, Refused, Unreadable };

    // Why the file cannot be sent now (unreadable, or Cancel pressed
    // already); empty when it can.
    static QString refusal(const QString& filePath, const GalleryTransferWatch& watch)
    {
        const QFileInfo info(filePath);
        if (!info.isFile() || !info.isReadable())
            return QStringLiteral("The spread file could not be read: ") + info.fileName();
        return watch.stopped() ? cancelled() : QString();
    }
    static QString cancelled() { return QStringLiteral("The upload was cancelled"); }

    // The reply as the one rule judges it. A Cancel that came once the
    // whole spread had gone out leaves the service with all of it.
    Net::ReplyVerdict verdict() const
    {
        return Net::judgeReply(reply(), m_bodySent ? Net::BodySent::Whole : Net::BodySent::Partly);
    }

    // After Perform() and the service's reading of the reply (`said`, with
    // its line in outcome.message and a refused sign-in in
    // outcome.signInRefused): the outcome the run acts on.
    //  - Took: the spread is up.
    //  - Did nothing (the service refused in its words or by its status,
    //    was busy, never had the whole spread, or could not be reached): a
    //    busy service (429) gets the spread again after a pause, a refusal
    //    ends the run, a transfer that broke off before the whole spread
    //    was out is this spread's alone.
    //  - May have taken it (the whole spread went out and no answer says
    //    what became of it): told as a spread that may have gone up, never
    //    sent again without asking; an answer that came whole and says
    //    nothing (an error of the service, a page, a garbled text) ends the
    //    run, a lost or cut answer is this spread's alone.
    void settle(GalleryUploadOutcome& outcome, const QString& service, Said said) const
    {
        const HttpReply r = reply();
        outcome.link = link();
        outcome.retryAfterSeconds = GalleryReplyStatus::retryAfterSeconds(HeaderData());
        outcome.refusal = GalleryRefusal::ThisSpread;
        outcome.mayHaveArrived = false;
        outcome.ok = false;
        if (m_watch.stopped()) {
            outcome.message = cancelled();
            outcome.signInRefused = false;
            outcome.mayHaveArrived = m_bodySent;
            return;
        }
        const Net::ReplyVerdict v = verdict();
        const QString failed = QStringLiteral("The upload to ") + service + QStringLiteral(" failed: ");
        if (v.answered()) {
            switch (said) {
            case Said::Took:
                outcome.ok = true;
                outcome.message.clear();
                outcome.signInRefused = false;
                return;
            case Said::Refused:
                outcome.refusal = GalleryRefusal::EverySpread;
                return;
            case Said::Unreadable:
                outcome.signInRefused = false;
                outcome.refusal = GalleryRefusal::EverySpread;
                outcome.mayHaveArrived = true;
                return;
            }
        }
        if (!r.complete()) {
            // No whole answer: the connection's end says it all.
            outcome.signInRefused = false;
            if (v.unknown()) {
                outcome.mayHaveArrived = true;
                outcome.message = QStringLiteral("the whole spread was sent, but ") + service
                                  + QStringLiteral("'s answer never came (") + v.cause
                                  + QStringLiteral("): it may have gone up. Please look at the gallery before sending "
                                                   "it again.");
            } else {
                outcome.message = failed + v.cause;
            }
            return;
        }
        if (v.busy) {
            outcome.signInRefused = false;
            outcome.refusal = GalleryRefusal::Busy;
            outcome.message = failed + GalleryReplyStatus::cause(service, r.status);
            return;
        }
        outcome.refusal = GalleryRefusal::EverySpread;
        if (v.notDone()) {
            // Refused by its status (or answered before it had the whole
            // spread): the service's own words when it gave some.
            const bool ownWords = said != Said::Took && !outcome.message.isEmpty();
            if (GalleryReplyStatus::kind(r.status) == GalleryReplyStatus::Kind::SignInExpired) {
                if (!ownWords)
                    outcome.message = GalleryReplyStatus::signInRefused(service, r.status);
                outcome.signInRefused = true;
            } else if (!ownWords) {
                outcome.message = failed + GalleryReplyStatus::cause(service, r.status);
            }
            return;
        }
        // A whole answer that does not say what became of the spread: the
        // service's error (5xx), a redirect, an empty body or a page at a
        // success status. Whatever words came with it, they refuse nothing.
        outcome.signInRefused = false;
        outcome.mayHaveArrived = true;
        if (GalleryReplyStatus::isFailure(r.status))
            outcome.message = failed + GalleryReplyStatus::cause(service, r.status);
        else if (said == Said::Took || outcome.message.isEmpty())
            outcome.message = failed + v.cause;
    }

    // The report's line for an answer that could not be read: `text` and
    // what the reply's status says.
    QString unreadable(const QString& text, const QString& service) const
    {
        return GalleryReplyStatus::unreadable(text, service, responseCode());
    }
    // After Perform(): what the transfer learned of the connection.
    GalleryLink link() const
    {
        const HttpReply r = reply();
        if (m_watch.stopped())
            return GalleryLink::Fine;
        if (r.unreachable())
            return GalleryLink::Unreachable;
        return r.connectionLost() ? GalleryLink::Lost : GalleryLink::Fine;
    }

protected:
    bool Progress(qint64, qint64, qint64 uploadTotal, qint64 uploaded, double) override
    {
        if (uploadTotal > 0 && uploaded >= uploadTotal)
            m_bodySent = true;
        if (m_watch.sent)
            m_watch.sent(uploaded, uploadTotal);
        return m_watch.stopped();
    }

private:
    const GalleryTransferWatch& m_watch;
    bool m_bodySent = false;
};
