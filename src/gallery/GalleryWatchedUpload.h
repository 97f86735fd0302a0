#pragma once
// The libcurl upload of one spread, stopped by the run's flag (within a
// second: libcurl asks at least that often) and telling the run how many
// bytes it has sent.
#include "gallery/GalleryTransferWatch.h"
#include "net/UploadCURL.h"

class GalleryWatchedUpload : public UploadCURL {
public:
    explicit GalleryWatchedUpload(const GalleryTransferWatch& watch) : m_watch(watch) {}

protected:
    bool Progress(qint64, qint64, qint64 uploadTotal, qint64 uploaded, double) override
    {
        if (m_watch.sent)
            m_watch.sent(uploaded, uploadTotal);
        return m_watch.stopped();
    }

private:
    const GalleryTransferWatch& m_watch;
};
