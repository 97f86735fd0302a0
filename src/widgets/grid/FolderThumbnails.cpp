#include "widgets/grid/FolderThumbnails.h"

#include "app/HandOff.h"
#include "app/ThreadsAhead.h"

#include "imaging/pipeline/PicturePrimitives.h"

#include <QFile>
#include <QImageReader>
#include <memory>

bool jpegIsCmyk(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    auto readByte = [&file](int& value) {
        char c;
        if (!file.getChar(&c))
            return false;
        value = static_cast<unsigned char>(c);
        return true;
    };
    int first = 0;
    int second = 0;
    if (!readByte(first) || !readByte(second) || first != 0xFF || second != 0xD8)
        return false;
    // Walk the markers up to the frame header, which names the component count.
    for (;;) {
        int marker = 0;
        if (!readByte(marker))
            return false;
        if (marker != 0xFF)
            return false;
        do {
            if (!readByte(marker))
                return false;
        } while (marker == 0xFF);
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue; // markers without a length
        if (marker == 0xD9 || marker == 0xDA)
            return false; // end of image or scan before any frame header
        int high = 0;
        int low = 0;
        if (!readByte(high) || !readByte(low))
            return false;
        const int length = (high << 8) | low;
        if (length < 2)
            return false;
        const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
            && marker != 0xCC;
        if (frameHeader) {
            const QByteArray header = file.read(6);
            if (header.size() < 6)
                return false;
            return static_cast<unsigned char>(header.at(5)) == 4;
        }
        if (!file.seek(file.pos() + length - 2))
            return false;
    }
}

FolderThumbnail decodeFolderThumbnail(const QString& path, FolderDecoding decoding)
{
    FolderThumbnail result;
    QImage picture;
    if (decoding == FolderDecoding::AnyFormat) {
        QImageReader reader(path);
        reader.setAutoTransform(false);
        picture = reader.read();
    } else {
        if (jpegIsCmyk(path)) {
            result.cmyk = true;
            return result;
        }
        QImageReader reader(path, "jpeg");
        reader.setDecideFormatFromContent(false);
        reader.setAutoTransform(false);
        if (decoding == FolderDecoding::ScaledJpeg) {
            const QSize full = reader.size();
            // One eighth, rounded up as the decoder's DCT scaling does.
            if (full.isValid())
                reader.setScaledSize(QSize((full.width() + 7) / 8, (full.height() + 7) / 8));
        }
        picture = reader.read();
    }
    result.thumbnail = ModuleImage::scaleDown(kFolderThumbnailSize, picture, false);
    return result;
}

FolderThumbnailPrefetcher::FolderThumbnailPrefetcher(QStringList paths, FolderDecoding decoding)
    : m_paths(std::move(paths))
    , m_decoding(decoding)
    , m_results(static_cast<size_t>(m_paths.size()))
{
    const int threads = std::max(1, QThread::idealThreadCount());
    m_pool.setMaxThreadCount(threads);
    ThreadsAhead::giveWorkerStacks(m_pool);
    m_window = std::max(4, threads * 2);
    submitUpTo(m_window - 1);
}

FolderThumbnailPrefetcher::~FolderThumbnailPrefetcher()
{
    // Files not yet started are dropped; running decodes finish first.
    HandOff::clear(m_pool);
    HandOff::waitForDone(m_pool);
}

void FolderThumbnailPrefetcher::submitUpTo(int index)
{
    const int last = std::min(index, static_cast<int>(m_paths.size()) - 1);
    for (; m_submitted <= last; ++m_submitted) {
        auto promise = std::make_shared<std::promise<FolderThumbnail>>();
        m_results[static_cast<size_t>(m_submitted)] = promise->get_future();
        const QString path = m_paths.at(m_submitted);
        const FolderDecoding decoding = m_decoding;
        HandOff::start(m_pool, [promise, path, decoding] {
            try {
                promise->set_value(decodeFolderThumbnail(path, decoding));
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        });
    }
}

FolderThumbnail FolderThumbnailPrefetcher::take(int index)
{
    submitUpTo(index + m_window);
    return m_results.at(static_cast<size_t>(index)).get();
}
