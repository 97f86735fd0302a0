#include "imaging/pipeline/JpegEncoder.h"

#include "app/Exceptions.h"
#include "app/FileErrors.h"
#include "app/SideBySide.h"
#include "app/WholeFile.h"

#include <QBuffer>
#include <QMutex>

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {
constexpr size_t kOutputBufferSize = 256 * 1024;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char errorText[JMSG_LENGTH_MAX];
};

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->errorText);
    std::longjmp(manager->jump, 1);
}

void outputMessage(j_common_ptr) {}

struct DeviceDestination {
    jpeg_destination_mgr pub;
    QIODevice* device;
    JOCTET* buffer;
    bool writeFailed;
    int writeErrno; // the system's error number of the failed write
};

void initDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<DeviceDestination*>(cinfo->dest);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kOutputBufferSize;
}

boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<DeviceDestination*>(cinfo->dest);
    errno = 0;
    if (dest->device->write(reinterpret_cast<const char*>(dest->buffer), qint64(kOutputBufferSize))
        != qint64(kOutputBufferSize)) {
        dest->writeFailed = true;
        dest->writeErrno = errno;
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kOutputBufferSize;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<DeviceDestination*>(cinfo->dest);
    const qint64 count = qint64(kOutputBufferSize - dest->pub.free_in_buffer);
    errno = 0;
    if (count > 0 && dest->device->write(reinterpret_cast<const char*>(dest->buffer), count) != count) {
        dest->writeFailed = true;
        dest->writeErrno = errno;
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
}

// Everything touched between setjmp and a possible longjmp.
struct EncodeState {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    DeviceDestination dest;
    const QImage* picture;
    JpegEncoder::Settings settings;
    std::vector<uchar> unpremultipliedRow;
    // The rows written: [firstRow, firstRow + rows) of the picture.
    int firstRow = 0;
    int rows = 0;
    // Whether the EXIF block and the profile are written (a band of a
    // picture written in bands gives only its coded rows).
    bool markers = true;
    bool created = false;
};

// A row of 32-bit pixels as BGRX colour: premultiplied rows that are not
// fully opaque are brought back to their own colour first.
const uchar* colourRow(EncodeState& s, int y)
{
    const uchar* line = s.picture->constScanLine(y);
    if (s.picture->format() != QImage::Format_ARGB32_Premultiplied)
        return line;
    const QRgb* in = reinterpret_cast<const QRgb*>(line);
    const int width = s.picture->width();
    int x = 0;
    while (x < width && qAlpha(in[x]) == 255)
        ++x;
    if (x == width)
        return line;
    QRgb* out = reinterpret_cast<QRgb*>(s.unpremultipliedRow.data());
    for (int i = 0; i < width; ++i)
        out[i] = qUnpremultiply(in[i]);
    return s.unpremultipliedRow.data();
}

bool runEncode(EncodeState& s)
{
    if (setjmp(s.err.jump))
        return false;
    jpeg_compress_struct& cinfo = s.cinfo;
    jpeg_create_compress(&cinfo);
    s.created = true;
    cinfo.dest = &s.dest.pub;
    cinfo.image_width = JDIMENSION(s.picture->width());
    cinfo.image_height = JDIMENSION(s.rows);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    const int quality = qBound(0, s.settings.quality, 100);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (quality >= 90) {
        // Print files keep full colour resolution.
        for (int c = 0; c < cinfo.num_components; ++c) {
            cinfo.comp_info[c].h_samp_factor = 1;
            cinfo.comp_info[c].v_samp_factor = 1;
        }
    }
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1;
    const UINT16 density = UINT16(qBound(1, s.settings.dotsPerInch, 65535));
    cinfo.X_density = density;
    cinfo.Y_density = density;
    jpeg_start_compress(&cinfo, TRUE);
    if (s.markers && !s.settings.exif.isEmpty())
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(s.settings.exif.constData()),
                          unsigned(s.settings.exif.size()));
    if (s.markers && !s.settings.iccProfile.isEmpty())
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(s.settings.iccProfile.constData()),
                               unsigned(s.settings.iccProfile.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(colourRow(s, s.firstRow + int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

QImage asFourByteColour(const QImage& picture)
{
    switch (picture.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return picture;
    default:
        return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
}
} // namespace

namespace {
// Encodes rows [firstRow, firstRow + rows) of the four-byte picture as a JPEG
// image of their own into the device.
void encodeRows(const QImage& pixels, int firstRow, int rows, bool markers, QIODevice& device,
                const JpegEncoder::Settings& settings)
{
    auto* s = new EncodeState;
    std::memset(&s->cinfo, 0, sizeof s->cinfo);
    s->picture = &pixels;
    s->settings = settings;
    s->firstRow = firstRow;
    s->rows = rows;
    s->markers = markers;
    s->unpremultipliedRow.resize(size_t(pixels.width()) * 4);
    std::vector<JOCTET> buffer(kOutputBufferSize);
    s->dest.pub.init_destination = initDestination;
    s->dest.pub.empty_output_buffer = emptyOutputBuffer;
    s->dest.pub.term_destination = termDestination;
    s->dest.device = &device;
    s->dest.buffer = buffer.data();
    s->dest.writeFailed = false;
    s->dest.writeErrno = 0;
    s->cinfo.err = jpeg_std_error(&s->err.pub);
    s->err.pub.error_exit = errorExit;
    s->err.pub.output_message = outputMessage;

    const bool ok = runEncode(*s);
    const bool writeFailed = s->dest.writeFailed;
    const int writeErrno = s->dest.writeErrno;
    const QString errorText = QString::fromLatin1(s->err.errorText);
    if (s->created)
        jpeg_destroy_compress(&s->cinfo);
    delete s;
    if (writeFailed) {
        const QString reason = FileErrors::reasonOf(writeErrno, device.errorString());
        throw IOException(QStringLiteral("Could not write the JPEG data: %1").arg(reason), 0, reason);
    }
    if (!ok)
        throw RuntimeException(QStringLiteral("JPEG encoding failed: %1").arg(errorText));
}

// A large picture is coded in bands of rows side by side. Each band is coded
// as an image of its own; the bands' coded data are then joined into one
// image by restart markers, a restart interval of exactly one band: a
// restart begins its data as an image does (no carried DC values, the bits
// of the segment before ended on a whole byte), so the decoded pixels are
// those of the picture coded in one pass. The bands depend only on the
// picture's size and the quality, never on the number of cores, so every
// machine writes the same bytes.
constexpr int kMcuRowsPerBand = 32;

struct BandLayout {
    int rowsPerBand = 0;
    int bands = 1;
    int restartInterval = 0; // in MCUs
};

BandLayout bandLayout(const QImage& pixels, int quality)
{
    // Quality 90 and above keeps full colour resolution (8 × 8 MCUs); below
    // it the library's 2 × 2 subsampling gives 16 × 16 MCUs.
    const int mcuSide = qBound(0, quality, 100) >= 90 ? 8 : 16;
    const int mcusPerRow = (pixels.width() + mcuSide - 1) / mcuSide;
    BandLayout layout;
    const int mcuRows = std::min(kMcuRowsPerBand, 65535 / std::max(1, mcusPerRow));
    if (mcuRows < 1)
        return layout;
    layout.rowsPerBand = mcuRows * mcuSide;
    layout.bands = (pixels.height() + layout.rowsPerBand - 1) / layout.rowsPerBand;
    layout.restartInterval = mcuRows * mcusPerRow;
    return layout;
}

quint16 bigEndian16(const QByteArray& bytes, qsizetype at)
{
    return quint16((uchar(bytes[at]) << 8) | uchar(bytes[at + 1]));
}

// Where the coded data of a JPEG image begins (after its scan header) and
// where its frame header's height lies; -1 when the image is not as the
// library writes one.
struct CodedImage {
    qsizetype heightAt = -1;
    qsizetype scanHeaderAt = -1;
    qsizetype dataAt = -1;
};

CodedImage findCodedData(const QByteArray& image)
{
    CodedImage found;
    qsizetype at = 2; // after SOI
    while (at + 4 <= image.size() && uchar(image[at]) == 0xFF) {
        const uchar marker = uchar(image[at + 1]);
        const qsizetype length = bigEndian16(image, at + 2);
        if (marker == 0xC0 || marker == 0xC1)
            found.heightAt = at + 5;
        if (marker == 0xDA) {
            found.scanHeaderAt = at;
            found.dataAt = at + 2 + length;
            break;
        }
        at += 2 + length;
    }
    if (found.dataAt < 0 || found.heightAt < 0 || found.dataAt + 2 > image.size())
        return CodedImage();
    return found;
}

void writeBytes(QIODevice& device, const char* data, qsizetype size)
{
    errno = 0;
    if (size > 0 && device.write(data, size) != size) {
        const QString reason = FileErrors::reasonOf(errno, device.errorString());
        throw IOException(QStringLiteral("Could not write the JPEG data: %1").arg(reason), 0, reason);
    }
}

void writeInBands(const QImage& pixels, QIODevice& device, const JpegEncoder::Settings& settings,
                  const BandLayout& layout)
{
    // The bands are coded side by side and written in order as soon as the
    // ones before them are: only the bands still waiting are held.
    std::vector<QByteArray> coded(size_t(layout.bands));
    std::vector<char> ready(size_t(layout.bands), 0);
    QMutex writing;
    int nextToWrite = 0;
    std::exception_ptr writeFailure;

    auto writeBand = [&](int band, const QByteArray& image) {
        const CodedImage parts = findCodedData(image);
        if (parts.dataAt < 0)
            throw RuntimeException(QStringLiteral("JPEG encoding failed: a band was not coded as expected"));
        // The coded data runs to the end-of-image marker.
        const qsizetype dataEnd = image.size() - 2;
        if (band == 0) {
            // The first band's headers serve the whole picture: its height,
            // and the restart interval ahead of the scan header.
            QByteArray head = image.left(parts.scanHeaderAt);
            const int height = pixels.height();
            head[parts.heightAt] = char(height >> 8);
            head[parts.heightAt + 1] = char(height & 0xFF);
            const char restart[] = {char(0xFF), char(0xDD), 0, 4, char(layout.restartInterval >> 8),
                                    char(layout.restartInterval & 0xFF)};
            head.append(restart, sizeof restart);
            writeBytes(device, head.constData(), head.size());
            writeBytes(device, image.constData() + parts.scanHeaderAt, dataEnd - parts.scanHeaderAt);
        } else {
            const char marker[] = {char(0xFF), char(0xD0 + (band - 1) % 8)};
            writeBytes(device, marker, 2);
            writeBytes(device, image.constData() + parts.dataAt, dataEnd - parts.dataAt);
        }
        if (band == layout.bands - 1) {
            const char end[] = {char(0xFF), char(0xD9)};
            writeBytes(device, end, 2);
        }
    };

    SideBySide::forEach(layout.bands, [&](int band) {
        QByteArray image;
        {
            QBuffer buffer(&image);
            buffer.open(QIODevice::WriteOnly);
            const int first = band * layout.rowsPerBand;
            const int rows = std::min(layout.rowsPerBand, pixels.height() - first);
            encodeRows(pixels, first, rows, band == 0, buffer, settings);
        }
        QMutexLocker lock(&writing);
        coded[size_t(band)] = std::move(image);
        ready[size_t(band)] = 1;
        while (!writeFailure && nextToWrite < layout.bands && ready[size_t(nextToWrite)]) {
            try {
                writeBand(nextToWrite, coded[size_t(nextToWrite)]);
            } catch (...) {
                writeFailure = std::current_exception();
            }
            coded[size_t(nextToWrite)] = QByteArray();
            ++nextToWrite;
        }
    });
    if (writeFailure)
        std::rethrow_exception(writeFailure);
}
} // namespace

void JpegEncoder::write(const QImage& picture, QIODevice& device, const Settings& settings)
{
    if (picture.isNull())
        throw NilObjectException(QStringLiteral("No picture to export"));
    if (settings.exif.size() > kMaxMarkerData)
        throw RuntimeException(QStringLiteral("The EXIF block is too large for one JPEG marker"));
    const QImage pixels = asFourByteColour(picture);
    if (pixels.isNull())
        throw RuntimeException(QStringLiteral("Out of memory preparing the picture for export"));
    const BandLayout layout = bandLayout(pixels, settings.quality);
    if (layout.bands >= 2)
        writeInBands(pixels, device, settings, layout);
    else
        encodeRows(pixels, 0, pixels.height(), true, device, settings);
}

void JpegEncoder::writeFile(const QImage& picture, const QString& path, const Settings& settings, const Placing& placing)
{
    WholeFile::Writer file(path, placing.place);
    if (placing.work)
        file.recordAsWork();
    if (const QString reason = file.open(); !reason.isEmpty())
        throw IOException(QStringLiteral("Could not create %1: %2").arg(path, reason), file.error(), reason);
    write(picture, file.device(), settings);
    // In place only once the whole picture reached the disk.
    const QString reason = file.commit();
    if (!reason.isEmpty())
        throw IOException(QStringLiteral("Could not write %1: %2").arg(path, reason), file.error(), reason);
}
