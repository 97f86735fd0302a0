#pragma once
// The libcurl upload of one spread, stopped by the run's flag (within a
// second: libcurl asks at least that often) and telling the run how many
// bytes it has sent.
#include "gallery/GalleryReplyStatus.h"
#include "gallery/GalleryTransferWatch.h"
#include "net/UploadCURL.h"

#include <QFileInfo>

class GalleryWatchedUpload : public UploadCURL {
public:
    explicit GalleryWatchedUpload(const GalleryTransferWatch& watch) : m_watch(watch) {}

    // Why the file cannot be sent now (unreadable, or Cancel pressed
    // already); empty when it can.
    static QString refusal(const QString& filePath, const GalleryTransferWatch& watch)
    {
        const QFileInfo info(filePath);
        if (!info.isFile() || !info.isReadable())
            return QStringLiteral("The spread file could not be read: ") + info.fileName();
        return watch.stopped() ? cancelled() : QString();
    }
    // After Perform(): the report's line when the run was cancelled, the
    // transfer failed or (with outageTold) the service was busy or had an
    // error, whatever its page said; empty when a reply is there to judge.
    QString failure(int result, const QString& service, bool outageTold = true) const
    {
        if (m_watch.stopped())
            return cancelled();
        if (result == 0) {
            if (outageTold && GalleryReplyStatus::isOutage(responseCode()))
                return QStringLiteral("The upload to ") + service + QStringLiteral(" failed: ")
                       + GalleryReplyStatus::cause(service, responseCode());
            return QString();
        }
        if (bodySentWithoutAnswer())
            return lostAfterSending(service);
        return QStringLiteral("The upload to ") + service + QStringLiteral(" failed: ")
               + (errorText().isEmpty() ? QStringLiteral("no reply") : errorText());
    }
    // The whole file went out and no whole answer came back (the
    // connection broke off, or the service fell silent): whether the
    // service took it is not known.
    bool bodySentWithoutAnswer() const
    {
        const HttpReply r = reply();
        return !m_watch.stopped() && m_bodySent && !r.complete() && !r.unreachable();
    }
    // The report's line for such a spread: what is known, and the cause.
    QString lostAfterSending(const QString& service) const
    {
        return QStringLiteral("the whole spread was sent, but ") + service
               + QStringLiteral("'s answer never came (") + reply().problem()
               + QStringLiteral("): it may have gone up. Please look at the gallery before sending it again.");
    }
    // The report's line for an answer that could not be read: `text` and
    // what the reply's status says.
    QString unreadable(const QString& text, const QString& service) const
    {
        return GalleryReplyStatus::unreadable(text, service, responseCode());
    }
    static QString cancelled() { return QStringLiteral("The upload was cancelled"); }
    // After Perform(), for a spread the service did not take: what its
    // answer says of the spreads after it. No whole answer (or Cancel):
    // this spread alone.
    GalleryRefusal refusal() const
    {
        if (m_watch.stopped() || !reply().complete())
            return GalleryRefusal::ThisSpread;
        return GalleryReplyStatus::isOutage(responseCode()) ? GalleryRefusal::Busy : GalleryRefusal::EverySpread;
    }
    // The outcome's refusal and the pause the service asked for (the
    // header data must be collected for the latter).
    void tell(GalleryUploadOutcome& outcome) const
    {
        outcome.link = link();
        outcome.refusal = refusal();
        outcome.retryAfterSeconds = GalleryReplyStatus::retryAfterSeconds(HeaderData());
        outcome.mayHaveArrived = bodySentWithoutAnswer();
        outcome.signInRefused = reply().complete()
                                && GalleryReplyStatus::kind(responseCode()) == GalleryReplyStatus::Kind::SignInExpired;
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
