#include "imaging/pipeline/JpegEncoder.h"

#include "app/Exceptions.h"

#include <QIODevice>
#include <QSaveFile>
#include <QtEndian>

#include <csetjmp>
#include <cstdio>
#include <cstring>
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
    if (dest->device->write(reinterpret_cast<const char*>(dest->buffer), qint64(kOutputBufferSize))
        != qint64(kOutputBufferSize)) {
        dest->writeFailed = true;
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
    if (count > 0 && dest->device->write(reinterpret_cast<const char*>(dest->buffer), count) != count) {
        dest->writeFailed = true;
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
    cinfo.image_height = JDIMENSION(s.picture->height());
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
    if (!s.settings.exif.isEmpty())
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(s.settings.exif.constData()),
                          unsigned(s.settings.exif.size()));
    if (!s.settings.iccProfile.isEmpty())
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(s.settings.iccProfile.constData()),
                               unsigned(s.settings.iccProfile.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(colourRow(s, int(cinfo.next_scanline)));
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

void JpegEncoder::write(const QImage& picture, QIODevice& device, const Settings& settings)
{
    if (picture.isNull())
        throw NilObjectException(QStringLiteral("No picture to export"));
    if (settings.exif.size() > kMaxMarkerData)
        throw RuntimeException(QStringLiteral("The EXIF block is too large for one JPEG marker"));
    const QImage pixels = asFourByteColour(picture);
    if (pixels.isNull())
        throw RuntimeException(QStringLiteral("Out of memory preparing the picture for export"));

    auto* s = new EncodeState;
    std::memset(&s->cinfo, 0, sizeof s->cinfo);
    s->picture = &pixels;
    s->settings = settings;
    s->unpremultipliedRow.resize(size_t(pixels.width()) * 4);
    std::vector<JOCTET> buffer(kOutputBufferSize);
    s->dest.pub.init_destination = initDestination;
    s->dest.pub.empty_output_buffer = emptyOutputBuffer;
    s->dest.pub.term_destination = termDestination;
    s->dest.device = &device;
    s->dest.buffer = buffer.data();
    s->dest.writeFailed = false;
    s->cinfo.err = jpeg_std_error(&s->err.pub);
    s->err.pub.error_exit = errorExit;
    s->err.pub.output_message = outputMessage;

    const bool ok = runEncode(*s);
    const bool writeFailed = s->dest.writeFailed;
    const QString errorText = QString::fromLatin1(s->err.errorText);
    if (s->created)
        jpeg_destroy_compress(&s->cinfo);
    delete s;
    if (writeFailed)
        throw IOException(QStringLiteral("Could not write the JPEG data: %1").arg(device.errorString()));
    if (!ok)
        throw RuntimeException(QStringLiteral("JPEG encoding failed: %1").arg(errorText));
}

void JpegEncoder::writeFile(const QImage& picture, const QString& path, const Settings& settings)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw IOException(QStringLiteral("Could not create %1: %2").arg(path, file.errorString()));
    write(picture, file, settings);
    // QSaveFile buffers what it is given; a write that fails when that
    // buffer goes to disk (a full disk) is seen only by flush, and commit
    // would put the cut-off file in place.
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw IOException(QStringLiteral("Could not write %1: %2").arg(path, reason));
    }
    if (!file.commit())
        throw IOException(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
}
