// Feeds arbitrary bytes to the orientation reader as a JPEG's APP1 EXIF block
// (its "Exif\0\0" identifier included) and turns a small picture by what it
// read: nothing may crash, the tag is 0 or a value the block holds, and the
// turned picture keeps the picture's size or swaps its sides.
#include "FuzzSupport.h"

#include "imaging/pipeline/ExifOrientation.h"

#include <QImage>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray block = Fuzz::bytes(data, size);
    const int orientation = ExifOrientation::fromExifBlock(block);
    if (orientation < 0 || orientation > 0xFFFF)
        std::abort();
    static const QImage picture = [] {
        QImage p(3, 2, QImage::Format_RGB32);
        p.fill(Qt::red);
        return p;
    }();
    const QImage upright = ModuleImage::adjustForEXIFRotation(block, picture);
    const bool swapped = orientation >= 5 && orientation <= 8;
    if (upright.size() != (swapped ? picture.size().transposed() : picture.size()))
        std::abort();
    return 0;
}
