#include "imaging/pipeline/OutputSharpening.h"

#include "imaging/pipeline/PictureForms.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "imaging/pipeline/UnsharpMask.h"

namespace {
constexpr double kBasicRadius = 4.0;
constexpr double kBasicSigma = 1.0;
constexpr double kBasicAmountPerStep = 3.75 / 100.0;
constexpr double kExpertUnits = 10000.0;

QImage maskedForm(QImage picture)
{
    return PictureForms::isAlphaPicture(picture) ? ModuleImage::swapTransparency(picture) : picture;
}
} // namespace

QImage ModuleImage::sharpenImage(QImage picture, const Sharpening& settings)
{
    if (picture.isNull())
        return picture;
    if (settings.isBasic()) {
        if (settings.amountBasic == 0)
            return picture;
        QImage current = maskedForm(std::move(picture));
        try {
            UnsharpMask::applyInPlace(current, kBasicRadius, kBasicSigma,
                                      double(settings.amountBasic) * kBasicAmountPerStep, 0.0);
        } catch (const UnsharpMaskError&) {
        }
        return current;
    }
    if (settings.isExpert()) {
        QImage current = maskedForm(std::move(picture));
        try {
            UnsharpMask::applyInPlace(current, 0.0, settings.rad1 / kExpertUnits, settings.amt1 / kExpertUnits,
                                      settings.thr1 / kExpertUnits);
            UnsharpMask::applyInPlace(current, 0.0, settings.rad2 / kExpertUnits, settings.amt2 / kExpertUnits,
                                      settings.thr2 / kExpertUnits);
        } catch (const UnsharpMaskError&) {
        }
        return current;
    }
    return picture;
}
