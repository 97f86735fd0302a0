#include "imaging/pipeline/JpegDecoder.h"

#include "imaging/pipeline/ExifOrientation.h"
#include "imaging/pipeline/PictureForms.h"
#include "app/FileProbes.h"
#include "app/ImageFileSizes.h"
#include "app/PictureMemory.h"
#include "app/WorkStop.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

namespace {
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "QImage RGB32 is read as BGRX");

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char errorText[JMSG_LENGTH_MAX];
    char firstWarning[JMSG_LENGTH_MAX];
    bool hasWarning;
    bool lostData; // a warning that leaves rows of the picture undecoded
};

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->errorText);
    std::longjmp(manager->jump, 1);
}

// The warnings after which the library fills what it could not decode with
// grey: data that ends early or breaks. (Extraneous bytes before a marker
// are skipped and lose nothing.)
bool losesData(int code)
{
    return code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE
           || code == JWRN_ARITH_BAD_CODE || code == JWRN_MUST_RESYNC;
}

void emitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace messages
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (cinfo->is_decompressor && losesData(cinfo->err->msg_code)) {
        // Once every row is out, a missing end marker loses nothing.
        const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->output_height == 0 || d->output_scanline < d->output_height)
            manager->lostData = true;
    }
    if (!manager->hasWarning) {
        (*cinfo->err->format_message)(cinfo, manager->firstWarning);
        manager->hasWarning = true;
    }
    cinfo->err->num_warnings++;
}

void outputMessage(j_common_ptr) {}

struct FileSource;

// Everything the decode touches between setjmp and a possible longjmp lives
// here, outside the frame that calls setjmp, so the jump skips no destructor.
struct DecodeState {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    const uchar* data = nullptr;
    unsigned long size = 0;
    FileSource* fileSource = nullptr; // read from a file instead of data

    JpegDecoder::Request request;
    JpegDecoder::Result* result = nullptr;
    bool created = false;
    bool headerRead = false;
    bool started = false;
    bool allocated = false;
    // The job the decode was for is to stop: the rows left were not read.
    bool stopped = false;
};

void copyMarkers(DecodeState& s)
{
    JpegDecoder::Result& r = *s.result;
    for (jpeg_saved_marker_ptr marker = s.cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && r.exif.isEmpty() && marker->data_length >= 6
            && std::memcmp(marker->data, "Exif\0\0", 6) == 0)
            r.exif = QByteArray(reinterpret_cast<const char*>(marker->data), int(marker->data_length));
    }
    JOCTET* icc = nullptr;
    unsigned int iccLength = 0;
    if (jpeg_read_icc_profile(&s.cinfo, &icc, &iccLength)) {
        r.iccProfile = QByteArray(reinterpret_cast<const char*>(icc), int(iccLength));
        std::free(icc);
    }
}


// How many rows are decoded between two looks at whether the job is to stop.
constexpr JDIMENSION kRowsBetweenStopChecks = 32;

std::atomic<bool> betweenRowsSet{false};
std::mutex betweenRowsLock;
std::function<void()> betweenRows;

// The test's hook, if any, between two batches of rows.
void callBetweenRows()
{
    if (!betweenRowsSet.load(std::memory_order_acquire))
        return;
    std::function<void()> hook;
    {
        const std::lock_guard locked(betweenRowsLock);
        hook = betweenRows;
    }
    if (hook)
        hook();
}

// Output rows kept on either side of the rows asked for: the upsampling of
// a row reads its neighbours, and a crop is rounded to whole pixels later.
constexpr int kKeptRowMargin = 16;

struct RowBand {
    JDIMENSION first = 0;
    JDIMENSION end = 0; // one past the last decoded row
};

// The output rows to decode: every row unless the request names a band of
// the upright picture and the orientation keeps rows as rows (1, 2 or none
// keep them in place, 3 and 4 turn them upside down; 5 to 8 turn rows into
// columns, which the decoder cannot leave out).
RowBand rowsToDecode(const DecodeState& s)
{
    const jpeg_decompress_struct& cinfo = s.cinfo;
    RowBand all{0, cinfo.output_height};
    const JpegDecoder::Request& request = s.request;
    // Without the EXIF block the orientation is unknown, so rows may not be
    // rows of the upright picture.
    if (!(request.keepRowsTo > request.keepRowsFrom) || cinfo.image_height == 0 || !request.readMarkers)
        return all;
    const int orientation = ExifOrientation::fromExifBlock(s.result->exif);
    if (orientation >= 5)
        return all;
    const double stored = double(cinfo.image_height);
    double from = std::clamp(request.keepRowsFrom, 0.0, stored);
    double to = std::clamp(request.keepRowsTo, 0.0, stored);
    if (orientation == 3 || orientation == 4) {
        const double upsideDownFrom = stored - to;
        to = stored - from;
        from = upsideDownFrom;
    }
    const double scale = double(cinfo.output_height) / stored;
    const double first = std::floor(from * scale) - kKeptRowMargin;
    const double end = std::ceil(to * scale) + kKeptRowMargin;
    RowBand band;
    band.first = first <= 0 ? 0 : JDIMENSION(first);
    band.end = end >= double(cinfo.output_height) ? cinfo.output_height : JDIMENSION(end);
    return band.end > band.first ? band : all;
}

void clearRows(QImage& picture, int first, int end)
{
    if (end > first)
        std::memset(picture.scanLine(first), 0, size_t(picture.bytesPerLine()) * size_t(end - first));
}

void decodePicture(DecodeState& s)
{
    JpegDecoder::Result& r = *s.result;
    jpeg_decompress_struct& cinfo = s.cinfo;
    const bool fourComponents = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (s.request.output == JpegDecoder::Output::RawSamples) {
        if (!fourComponents || cinfo.num_components != 4)
            return; // no raw samples for any other colour model
        cinfo.out_color_space = JCS_CMYK;
    } else {
        // A four-component file is shown by a plain ink formula; its real
        // colours need its profile (the CMYK profile conversion).
        cinfo.out_color_space = fourComponents ? JCS_CMYK : JCS_EXT_BGRX;
    }
    jpeg_calc_output_dimensions(&cinfo);
    r.width = int(cinfo.output_width);
    r.height = int(cinfo.output_height);
    if (!JpegDecoder::pixelsAllowed(cinfo.output_width, cinfo.output_height)) {
        r.status = JpegDecoder::Status::TooLarge;
        return;
    }

    const bool toPicture = s.request.output == JpegDecoder::Output::Picture;
    const bool inkRows = cinfo.out_color_space == JCS_CMYK;
    // Every row is written below except those a row band leaves out, which
    // are cleared when the memory is not fresh.
    bool cleared = false;
    if (toPicture) {
        r.picture = PictureMemory::newPicture(r.width, r.height, QImage::Format_RGB32, &cleared);
        if (r.picture.isNull()) {
            r.status = JpegDecoder::Status::OutOfMemory;
            return;
        }
    }
    if (inkRows) {
        r.raw = QByteArray(qsizetype(r.width) * r.height * 4, Qt::Uninitialized);
        if (r.raw.isNull()) {
            r.status = JpegDecoder::Status::OutOfMemory;
            return;
        }
    }
    s.allocated = true;
    // Ink rows are turned into a picture afterwards: they are decoded whole.
    const RowBand band = toPicture && !inkRows ? rowsToDecode(s) : RowBand{0, cinfo.output_height};
    if (toPicture && !inkRows && !cleared) {
        clearRows(r.picture, 0, int(band.first));
        clearRows(r.picture, int(band.end), r.height);
    }
    jpeg_start_decompress(&cinfo);
    s.started = true;
    if (band.first > 0)
        jpeg_skip_scanlines(&cinfo, band.first);
    while (cinfo.output_scanline < band.end) {
        // A photo of a hundred megapixels takes a second or more: a job that
        // is to stop does not wait for its last row.
        if (cinfo.output_scanline % kRowsBetweenStopChecks == 0) {
            callBetweenRows();
            if (WorkStop::stopAsked()) {
                jpeg_abort_decompress(&cinfo);
                s.stopped = true;
                return;
            }
        }
        JSAMPROW row = inkRows
            ? reinterpret_cast<JSAMPROW>(r.raw.data() + qsizetype(cinfo.output_scanline) * r.width * 4)
            : reinterpret_cast<JSAMPROW>(r.picture.scanLine(int(cinfo.output_scanline)));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    if (band.end < cinfo.output_height)
        jpeg_abort_decompress(&cinfo); // the rest of the data is not needed
    else
        jpeg_finish_decompress(&cinfo);
    r.status = JpegDecoder::Status::Ok;
}

// The library's source for a file: read a piece at a time as the library
// asks, so a header read stops where the picture data begins and a decode
// where the picture ends, however large the file is.
struct FileSource {
    static constexpr qint64 kPiece = 64 * 1024;
    jpeg_source_mgr pub;
    QFile* file = nullptr;
    JOCTET* buffer = nullptr; // kPiece bytes
    bool readFailed = false;
    bool startOfFile = true;
};

void initFileSource(j_decompress_ptr) {}
void termFileSource(j_decompress_ptr) {}

boolean fillFromFile(j_decompress_ptr cinfo)
{
    auto* source = reinterpret_cast<FileSource*>(cinfo->src);
    qint64 got = source->file->read(reinterpret_cast<char*>(source->buffer), FileSource::kPiece);
    if (got < 0) {
        source->readFailed = true;
        got = 0;
    }
    if (got == 0) {
        if (source->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // As the library's own sources do: the data ends here.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->buffer[0] = JOCTET(0xFF);
        source->buffer[1] = JOCTET(JPEG_EOI);
        got = 2;
    }
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = size_t(got);
    source->startOfFile = false;
    return TRUE;
}

void skipInFile(j_decompress_ptr cinfo, long count)
{
    auto* source = reinterpret_cast<FileSource*>(cinfo->src);
    if (count <= 0)
        return;
    if (size_t(count) <= source->pub.bytes_in_buffer) {
        source->pub.next_input_byte += count;
        source->pub.bytes_in_buffer -= size_t(count);
        return;
    }
    // Past what is held: step over the rest in the file, unread.
    const qint64 beyond = qint64(count) - qint64(source->pub.bytes_in_buffer);
    source->pub.bytes_in_buffer = 0;
    if (!source->file->seek(source->file->pos() + beyond))
        source->readFailed = true;
}

void useFileSource(DecodeState& s, FileSource& source)
{
    source.pub.init_source = initFileSource;
    source.pub.fill_input_buffer = fillFromFile;
    source.pub.skip_input_data = skipInFile;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = termFileSource;
    source.pub.bytes_in_buffer = 0;
    source.pub.next_input_byte = nullptr;
    s.cinfo.src = &source.pub;
}

// Returns false when the library jumped out with an error.
bool runDecode(DecodeState& s)
{
    if (setjmp(s.err.jump))
        return false;
    jpeg_create_decompress(&s.cinfo);
    s.created = true;
    if (s.fileSource)
        useFileSource(s, *s.fileSource);
    else
        jpeg_mem_src(&s.cinfo, s.data, s.size);
    if (s.request.readMarkers) {
        jpeg_save_markers(&s.cinfo, JPEG_APP0 + 1, 0xFFFF);
        jpeg_save_markers(&s.cinfo, JPEG_APP0 + 2, 0xFFFF);
    }
    jpeg_read_header(&s.cinfo, TRUE);
    s.headerRead = true;
    JpegDecoder::Result& r = *s.result;
    r.storedWidth = int(s.cinfo.image_width);
    r.storedHeight = int(s.cinfo.image_height);
    r.components = s.cinfo.num_components;
    r.colorSpace = int(s.cinfo.jpeg_color_space);
    if (s.request.readMarkers)
        copyMarkers(s);
    const bool fourComponents = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK
                                || s.cinfo.num_components == 4;
    if (s.request.output == JpegDecoder::Output::HeaderOnly
        || (s.request.headerOnlyForFourComponents && fourComponents)) {
        r.status = JpegDecoder::Status::Ok;
        return true;
    }
    // What the file claims bounds every decode of it, before the reduction
    // is chosen: the reduction would let an absurd claim through.
    if (!JpegDecoder::claimAllowed(s.cinfo.image_width, s.cinfo.image_height)) {
        r.status = JpegDecoder::Status::TooLarge;
        return true;
    }
    const int denominator = s.request.scaleDenominator;
    s.cinfo.scale_num = 1;
    s.cinfo.scale_denom = (denominator == 2 || denominator == 4 || denominator == 8) ? denominator : 1;
    decodePicture(s);
    return true;
}

// Turns ink samples (stored inverted, as Adobe writes them) into a plain RGB
// picture: value = ink' * black' / 255.
void inkToPicture(const QByteArray& raw, QImage& picture)
{
    const uchar* in = reinterpret_cast<const uchar*>(raw.constData());
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x, in += 4) {
            const int k = in[3];
            out[x] = qRgb(in[0] * k / 255, in[1] * k / 255, in[2] * k / 255);
        }
    }
}

void fillRowsFrom(QImage& picture, int firstRow)
{
    for (int y = qMax(0, firstRow); y < picture.height(); ++y)
        std::memset(picture.scanLine(y), 0x80, size_t(picture.bytesPerLine()));
}
} // namespace

namespace {
// The decode from data in memory, or from the file behind `source`.
JpegDecoder::Result decodeFrom(const uchar* data, qint64 size, FileSource* source,
                               const JpegDecoder::Request& request)
{
    using namespace JpegDecoder;
    Result result;
    auto* s = new DecodeState;
    std::memset(&s->cinfo, 0, sizeof s->cinfo);
    s->data = data;
    s->size = static_cast<unsigned long>(size);
    s->fileSource = source;
    s->request = request;
    s->result = &result;
    s->cinfo.err = jpeg_std_error(&s->err.pub);
    s->err.pub.error_exit = errorExit;
    s->err.pub.emit_message = emitMessage;
    s->err.pub.output_message = outputMessage;
    s->err.hasWarning = false;
    s->err.lostData = false;
    s->err.errorText[0] = 0;

    bool finished = false;
    try {
        finished = runDecode(*s);
    } catch (const std::bad_alloc&) {
        finished = true;
        result.status = Status::OutOfMemory;
        result.picture = QImage();
        result.raw = QByteArray();
    }
    if (!finished) {
        result.errorText = QString::fromLatin1(s->err.errorText);
        if (!s->headerRead) {
            result.status = Status::NotAJpeg;
        } else if (s->started && request.allowDamaged && request.output == Output::Picture) {
            // Keep what was decoded; the rows past the break are grey.
            const int decodedRows = int(s->cinfo.output_scanline);
            if (!result.raw.isEmpty()) {
                const qsizetype from = qsizetype(decodedRows) * result.width * 4;
                std::memset(result.raw.data() + from, 0x80, size_t(result.raw.size() - from));
            } else {
                fillRowsFrom(result.picture, decodedRows);
            }
            result.status = Status::Ok;
            result.damaged = true;
            if (!s->err.hasWarning) {
                std::strncpy(s->err.firstWarning, s->err.errorText, JMSG_LENGTH_MAX);
                s->err.hasWarning = true;
            }
        } else {
            result.status = Status::Failed;
            result.picture = QImage();
            result.raw = QByteArray();
        }
    }
    if (s->err.hasWarning)
        result.warning = QString::fromLatin1(s->err.firstWarning);
    if (result.ok() && s->err.lostData)
        result.damaged = true;
    const bool stopped = s->stopped;
    if (s->created)
        jpeg_destroy_decompress(&s->cinfo);
    delete s;
    if (stopped)
        throw WorkStopped{};

    if (result.ok() && request.output == Output::Picture && !result.raw.isEmpty()) {
        inkToPicture(result.raw, result.picture);
        result.raw = QByteArray();
    }
    return result;
}
} // namespace

bool JpegDecoder::pixelsAllowed(qint64 width, qint64 height)
{
    return width >= 1 && height >= 1 && width <= PictureForms::kMaxSide && height <= PictureForms::kMaxSide
        && width * height * 4 <= kMaxDecodedBytes;
}

bool JpegDecoder::claimAllowed(qint64 storedWidth, qint64 storedHeight)
{
    return ImageFrame::claimable(storedWidth, storedHeight);
}

void JpegDecoder::setBetweenRows(std::function<void()> hook)
{
    const std::lock_guard locked(betweenRowsLock);
    betweenRowsSet.store(bool(hook), std::memory_order_release);
    betweenRows = std::move(hook);
}

JpegDecoder::Result JpegDecoder::decodeMemory(const uchar* data, qint64 size, const Request& request)
{
    if (!data || size <= 0) {
        Result result;
        result.status = Status::NotAJpeg;
        result.errorText = QStringLiteral("Empty file");
        return result;
    }
    return decodeFrom(data, size, nullptr, request);
}

namespace {
JpegDecoder::Result decodeOpenFile(QFile& file, const JpegDecoder::Request& request)
{
    using JpegDecoder::Result;
    using JpegDecoder::Status;
    const qint64 size = file.size();
    if (size <= 0) {
        Result result;
        result.status = Status::NotAJpeg;
        result.errorText = QStringLiteral("Empty file");
        return result;
    }
    // Beyond any photograph's size: refused before anything is read, as
    // reading it would hold the caller for as long as it takes.
    if (request.output != JpegDecoder::Output::HeaderOnly && size > JpegDecoder::kLargestFile) {
        Result result;
        result.status = Status::FileTooLarge;
        result.errorText = QStringLiteral("The file is larger than %1 MB").arg(JpegDecoder::kLargestFile >> 20);
        return result;
    }
    // Read a piece at a time as the decoder asks, never whole and never
    // mapped: a header read stops where the picture data begins, and a
    // photo rewritten while it is decoded (saved from an external editor
    // during a slideshow or a zeel run) reads as data that ends early, where
    // a mapping losing its pages would end the program with a bus error.
    QByteArray buffer(FileSource::kPiece, Qt::Uninitialized);
    FileSource source;
    source.file = &file;
    source.buffer = reinterpret_cast<JOCTET*>(buffer.data());
    Result result = decodeFrom(nullptr, 0, &source, request);
    if (source.readFailed && (!result.ok() || result.damaged)) {
        result = Result();
        result.status = Status::CannotRead;
        result.errorText = file.errorString();
    }
    return result;
}
} // namespace

JpegDecoder::Result JpegDecoder::decodeFile(const QString& path, const Request& request)
{
    // Only a regular file is read: a pipe or a device named by a project
    // would otherwise hold the caller until something writes to it.
    QFile file;
    if (!Globals::openRegularFile(file, path)) {
        Result result;
        result.status = Status::CannotRead;
        result.errorText = QStringLiteral("Not a regular file that can be read");
        return result;
    }
    // The state of the file as opened: what is learned belongs to these bytes.
    const FileState state = ImageFileSizes::stateOfOpen(file.handle());
    Result result = decodeOpenFile(file, request);
    result.fileSize = file.size();
    // The frame is learned only when the orientation tag was read with it:
    // crops are measured against the upright picture.
    if (request.readMarkers && result.storedWidth > 0 && result.storedHeight > 0) {
        const int orientation = ExifOrientation::fromExifBlock(result.exif);
        ImageFileSizes::remember(path, state,
                                 FrameRead{ImageFrame{QSize(result.storedWidth, result.storedHeight),
                                                      ExifOrientation::turnsSideways(orientation),
                                                      ExifOrientation::unreadable(result.exif)},
                                           FrameFailure::None});
    }
    return result;
}
