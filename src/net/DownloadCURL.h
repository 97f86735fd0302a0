#pragma once
// A synchronous download straight into a file. The body goes to a temporary
// file beside the destination as it arrives (nothing of it is kept in
// memory) and replaces the destination only when the transfer has ended
// without error; a failed or cut transfer leaves the destination untouched.
// With setWriteInPlace(true) the body grows in the destination itself, so
// others can watch its size while it arrives; a failed or cut transfer then
// removes the file, and a clean one leaves it for the caller to judge.
// An HTTP error status is no transfer error: its page is stored like any
// body, and responseCode() tells the caller.
//
// Perform() raises NilObjectException when no destination was set, and
// IOException when the file cannot be written or moved into place.
#include "net/CurlTransfer.h"

#include <QFileDevice>

#include <memory>

class DownloadCURL : public CurlTransfer {
    Q_OBJECT
public:
    explicit DownloadCURL(QObject* parent = nullptr);
    ~DownloadCURL() override;

    void setDestination(const QString& path) { m_destination = path; }
    QString destination() const { return m_destination; }
    void setWriteInPlace(bool inPlace) { m_inPlace = inPlace; }
    // The size the body is known to have (0: unknown). A reply that
    // announces more is refused before its first byte, and one that
    // announces nothing ends as soon as it grows past it, like a body past
    // "downloadSizeLimit" (CURLE_FILESIZE_EXCEEDED).
    void setExpectedBytes(qint64 bytes) { m_expectedBytes = bytes > 0 ? bytes : 0; }

protected:
    qint64 Write(const QByteArray& data, qint64 size) override;
    bool Progress(qint64 downloadTotal, qint64 downloaded, qint64 uploadTotal, qint64 uploaded, double percent) override;
    void aboutToPerform() override;
    void performEnded(int result) override;
    // Nothing of a download stays in memory: its own limit is
    // "downloadSizeLimit", or the expected size when that is smaller.
    qint64 bodyLimit(const Net::TransferLimits& limits) const override;

private:
    QString m_destination;
    bool m_inPlace = false;
    qint64 m_expectedBytes = 0;
    std::unique_ptr<QFileDevice> m_file;
};
