#include "net/DownloadCURL.h"

#include "app/Exceptions.h"
#include "net/TransferLimits.h"

#include <QFile>
#include <QSaveFile>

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
    std::unique_ptr<QFileDevice> file;
    bool opened = false;
    if (m_inPlace) {
        file = std::make_unique<QFile>(m_destination);
        // Unbuffered: every block is on disk, where its size is watched.
        opened = file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        // The partial file may be watched, but by its owner only.
        if (opened)
            file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else {
        file = std::make_unique<QSaveFile>(m_destination);
        opened = file->open(QIODevice::WriteOnly);
    }
    if (!opened)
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
    std::unique_ptr<QFileDevice> file = std::move(m_file);
    if (auto* plain = qobject_cast<QFile*>(file.get())) {
        const bool flushed = plain->flush();
        plain->close();
        if (result != 0 || !flushed) {
            plain->remove();
            if (result == 0)
                throw IOException(QStringLiteral("Cannot write the download to %1: %2").arg(m_destination, plain->errorString()));
        }
        return;
    }
    auto* save = static_cast<QSaveFile*>(file.get());
    if (result != 0) {
        save->cancelWriting();
        return;
    }
    if (!save->commit())
        throw IOException(QStringLiteral("Cannot store the download as %1: %2").arg(m_destination, save->errorString()));
}

qint64 DownloadCURL::bodyLimit(const Net::TransferLimits& limits) const
{
    return m_expectedBytes > 0 ? qMin(m_expectedBytes, limits.downloadBytes) : limits.downloadBytes;
}
