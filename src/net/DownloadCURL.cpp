#include "net/DownloadCURL.h"

#include "app/Exceptions.h"
#include "net/TransferLimits.h"

DownloadCURL::DownloadCURL(QObject* parent)
    : CurlTransfer(parent)
{
}

DownloadCURL::~DownloadCURL() = default;

void DownloadCURL::aboutToPerform()
{
    m_file.reset();
    if (m_destination.isEmpty())
        return; // the first chunk reports the missing file
    auto file = std::make_unique<QSaveFile>(m_destination);
    if (!file->open(QIODevice::WriteOnly))
        throw IOException(QStringLiteral("Cannot write the download to %1: %2").arg(m_destination, file->errorString()));
    m_file = std::move(file);
}

qint64 DownloadCURL::Write(const QByteArray& data, qint64)
{
    if (!m_file)
        throw NilObjectException(QStringLiteral("The download has no file to write to"));
    if (m_file->write(data) != data.size())
        throw IOException(QStringLiteral("Cannot write the download to %1: %2").arg(m_destination, m_file->errorString()));
    return data.size();
}

bool DownloadCURL::Progress(qint64, qint64, qint64, qint64, double)
{
    return false;
}

void DownloadCURL::performEnded(int result)
{
    if (!m_file)
        return;
    std::unique_ptr<QSaveFile> file = std::move(m_file);
    if (result != 0) {
        file->cancelWriting();
        return;
    }
    if (!file->commit())
        throw IOException(QStringLiteral("Cannot store the download as %1: %2").arg(m_destination, file->errorString()));
}

qint64 DownloadCURL::bodyLimit(const Net::TransferLimits& limits) const
{
    return limits.downloadBytes;
}
