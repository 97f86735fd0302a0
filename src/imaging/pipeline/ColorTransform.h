#pragma once
// Little CMS transforms over pictures held as QImage Format_RGB32 (memory
// order B, G, R, X) and over raw four-byte CMYK buffers.
#include "imaging/pipeline/IccProfile.h"

#include <QByteArray>
#include <QImage>
#include <memory>

class ColorTransform {
public:
    static constexpr cmsUInt32Number kPerceptual = INTENT_PERCEPTUAL;

    // From a three-channel source profile to an RGB destination, both over
    // 32-bit BGRX pixels. Invalid when either profile has no three-channel
    // 8-bit form or Little CMS cannot build the transform.
    static ColorTransform forPictures(const IccProfile& source, const IccProfile& destination,
                                      cmsUInt32Number intent = kPerceptual, cmsUInt32Number flags = 0);
    // From a CMYK source profile over 4-byte samples to an RGB destination
    // over 32-bit BGRX pixels.
    static ColorTransform forCmykSamples(const IccProfile& source, const IccProfile& destination,
                                         cmsUInt32Number intent = kPerceptual, cmsUInt32Number flags = 0);

    bool isValid() const { return m_handle != nullptr; }

    // A new Format_RGB32 picture of the converted pixels; null without a
    // transform or picture; throws std::bad_alloc when memory runs out.
    QImage convertPicture(const QImage& picture) const;
    // Converts a Format_RGB32 picture's own pixels (detaching them first
    // when they are shared); false, and the picture untouched, without a
    // transform or for any other format.
    bool convertPictureInPlace(QImage& picture) const;
    // Converts width x height CMYK samples (rows of width * 4 bytes) into a
    // new Format_RGB32 picture; null when the buffer is shorter than that.
    QImage convertCmykSamples(const QByteArray& samples, int width, int height) const;

private:
    struct Deleter {
        void operator()(void* handle) const { cmsDeleteTransform(handle); }
    };
    void convertRows(const uchar* in, qsizetype inStride, uchar* out, qsizetype outStride, int width,
                     int height) const;
    static ColorTransform make(const IccProfile& source, cmsUInt32Number inFormat, const IccProfile& destination,
                               cmsUInt32Number outFormat, cmsUInt32Number intent, cmsUInt32Number flags);
    std::shared_ptr<void> m_handle;
};
