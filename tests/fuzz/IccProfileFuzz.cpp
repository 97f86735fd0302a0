// Feeds arbitrary bytes to the colour pipeline as a JPEG's embedded ICC
// profile and does with it what a load does: tells it apart from others
// (description and ID), writes it back, and builds the transform into sRGB
// that the profile's colour space calls for (none for grey, the ink
// transform for CMYK, the picture transform otherwise) and runs a few pixels
// through it. Nothing may crash.
#include "FuzzSupport.h"

#include "imaging/pipeline/ColorTransform.h"
#include "imaging/pipeline/IccProfile.h"
#include "imaging/pipeline/ResourceProfiles.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    iccProfileIdentity(bytes);
    const IccProfile profile = IccProfile::fromBytes(bytes);
    if (!profile.isValid())
        return 0;
    profile.eightBitFormat();
    profile.toBytes();
    static const IccProfile srgb = IccProfile::fromBytes(ResourceProfiles::sRGB());
    switch (profile.colorSpace()) {
    case cmsSigGrayData:
        break;
    case cmsSigCmykData: {
        const ColorTransform transform = ColorTransform::forCmykSamples(profile, srgb);
        if (transform.isValid())
            transform.convertCmykSamples(QByteArray("\x00\x40\x80\xff\xff\x80\x40\x00", 8), 2, 1);
        break;
    }
    default: {
        const ColorTransform transform = ColorTransform::forPictures(profile, srgb);
        if (transform.isValid()) {
            QImage picture(2, 2, QImage::Format_RGB32);
            picture.fill(QColor(12, 200, 99));
            transform.convertPicture(picture);
        }
        break;
    }
    }
    return 0;
}
