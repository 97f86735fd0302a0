#pragma once
// libjpeg-turbo decoding behind one small interface: header probes, scaled
// DCT decoding straight into a QImage, raw four-component samples, the
// embedded ICC profile (all its chunks) and the EXIF block. Errors never end
// the process: the library's error exit jumps back here and becomes a status.
#include "app/ImageFileSizes.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

namespace JpegDecoder {

// Decoded pixels above this many bytes (4 per pixel) are refused before any
// allocation: a file that claims an absurd size is an out-of-memory case.
constexpr qint64 kMaxDecodedBytes = qint64(1) << 30;
// A decode of a larger file is refused before anything is read: no
// photograph's JPEG comes near it, and reading it would hold the caller for
// as long as that takes. Files are read a piece at a time as the decoder
// asks, so a header read reads only up to the picture data, whatever the
// file's size.
constexpr qint64 kLargestFile = qint64(512) << 20;

// Whether a picture of this decoded size may be made: at most
// kMaxDecodedBytes / 4 pixels and PictureForms::kMaxSide in either direction.
bool pixelsAllowed(qint64 width, qint64 height);
// The most pixels a file may claim in its frame header for any of its
// pixels to be decoded, at whatever reduction: a file of a few hundred
// bytes may claim 65500 x 65500, which even a quarter of is a gigabyte. A
// header read (HeaderOnly) still answers the claimed size.
constexpr qint64 kMostClaimedPixels = ImageFrame::kMostClaimedPixels;
static_assert(kMostClaimedPixels == kMaxDecodedBytes / 4, "a claim the decoder allows decodes within its bytes");
bool claimAllowed(qint64 storedWidth, qint64 storedHeight);

enum class Output {
    HeaderOnly, // size, colour model and markers; no pixels
    Picture,    // Format_RGB32 picture
    RawSamples, // the stored samples of a four-component file, 4 bytes a pixel
};

struct Request {
    Output output = Output::Picture;
    int scaleDenominator = 1; // 1, 2, 4 or 8: the DCT reduction
    bool readMarkers = true;  // keep the ICC profile and the EXIF block
    bool allowDamaged = true; // keep what was decoded when the data breaks
    // A four-component (CMYK or YCCK) file gives its header and no pixels:
    // for callers that refuse such files, which then cost no decode.
    bool headerOnlyForFourComponents = false;
    // Output::Picture only: the rows [keepRowsFrom, keepRowsTo) of the
    // upright picture at its stored size are all the caller will use. When
    // the file's orientation (read with the markers) keeps rows as rows, the
    // rows well outside them are neither decoded nor written (they stay 0),
    // so a print that uses a band of a photo neither waits for nor holds the
    // rest; otherwise every row is decoded. keepRowsTo <= keepRowsFrom keeps
    // every row.
    double keepRowsFrom = 0;
    double keepRowsTo = 0;
};

enum class Status {
    Ok,
    CannotRead,  // the file could not be opened or read
    NotAJpeg,    // the header could not be read as a JPEG header
    Failed,      // the data broke and nothing usable was decoded
    TooLarge,    // the claimed size is beyond kMostClaimedPixels, or the decoded size
                 // beyond kMaxDecodedBytes or a picture's sides
    FileTooLarge, // a decode of a file larger than kLargestFile (fileSize says how large)
    OutOfMemory, // the picture could not be allocated
};

struct Result {
    Status status = Status::CannotRead;
    QString errorText;   // the library's message for a failure
    QString warning;     // the first warning the library gave, empty for a clean file
    // The data ended early or broke: part of the picture is the library's
    // grey, not the photo (allowDamaged kept what was decoded).
    bool damaged = false;
    qint64 fileSize = 0; // the file's size in bytes (decodeFile)
    int storedWidth = 0; // the frame size in the header
    int storedHeight = 0;
    int width = 0;       // the decoded size (after the reduction)
    int height = 0;
    int components = 0;
    int colorSpace = 0;  // the file's JPEG colour space (J_COLOR_SPACE: 4 CMYK, 5 YCCK)
    QByteArray iccProfile;
    QByteArray exif;     // the APP1 "Exif" block as stored, its identifier included
    QImage picture;      // Output::Picture
    QByteArray raw;      // Output::RawSamples: height rows of width * 4 bytes
    bool ok() const { return status == Status::Ok; }
};

// A picture decode on a thread whose job is to stop (app/WorkStop) ends
// between two rows and throws WorkStopped.
Result decodeFile(const QString& path, const Request& request);
Result decodeMemory(const uchar* data, qint64 size, const Request& request);

// For tests: called on the decoding thread every few rows of a picture
// decode, before it looks whether its job is to stop (empty: none).
void setBetweenRows(std::function<void()> hook);

} // namespace JpegDecoder
