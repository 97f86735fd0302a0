#include "metadata/BlockRecords.h"

#include "app/Exceptions.h"
#include "metadata/NumberPattern.h"

#include <QCoreApplication>
#include <cmath>

namespace {
// A colour-space name in the given language; the empty language is the
// current one, which is all the translator offers.
QString colourSpaceText(const char* key, const char* text, const QString& language)
{
    Q_UNUSED(language);
    const QString translated = QCoreApplication::translate("ImageSummaryObject", text, key);
    return translated.isEmpty() ? QString::fromUtf8(text) : translated;
}
} // namespace

#define COLOUR_SPACE(function, text)                                                           \
    QString ImageSummaryObject::function(const QString& language)                               \
    {                                                                                           \
        return colourSpaceText("ImageSummaryObject." #function, text, language);               \
    }
COLOUR_SPACE(ColorSpaceBlackWhite, "Black & White")
COLOUR_SPACE(ColorSpaceCMYK, "CMYK")
COLOUR_SPACE(ColorSpaceDuotone, "Duotone")
COLOUR_SPACE(ColorSpaceGrayScale, "Grayscale")
COLOUR_SPACE(ColorSpaceIndexed, "Indexed Color")
COLOUR_SPACE(ColorSpaceLab, "Lab")
COLOUR_SPACE(ColorSpaceMultichannel, "Multichannel")
COLOUR_SPACE(ColorSpaceRGB, "RGB")
COLOUR_SPACE(ColorSpaceUnknown, "Unknown")
#undef COLOUR_SPACE

QString ImageSummaryObject::AspectRatio() const
{
    const double w = double(Width), h = double(Height);
    double ratio, difference;
    if (h < w) {
        ratio = h / w;
        difference = w - h;
    } else {
        ratio = w / h;
        difference = h - w;
    }
    // Near-square pictures divide by the difference of their sides, long
    // ones by a seventh of it, so that 16:9 comes out as such.
    const double divisor = ratio < 0.6 ? std::trunc(difference / 7) : difference;
    const QString pattern = QStringLiteral("0;0;\\1");
    const QString text = NumberPattern::format(w / divisor, pattern) + QLatin1Char(':')
        + NumberPattern::format(h / divisor, pattern);
    if (std::isinf(w / divisor) && std::isinf(h / divisor))
        return QStringLiteral("1:1");
    return text;
}

double ImageSummaryObject::Megapixel() const
{
    qint64 pixels = 0;
    // Sizes read from a file may be anything; a product past 64 bits is
    // worked out in floating point instead.
    if (__builtin_mul_overflow(Width, Height, &pixels))
        return double(Width) * double(Height) / 1000000.0;
    return double(pixels) / 1000000.0;
}

bool ImageSummaryObject::isGreyScale() const
{
    return ColorSpace.compare(ColorSpaceGrayScale(), Qt::CaseInsensitive) == 0;
}

void ImageSummaryObject::setGreyScale(bool grey)
{
    if (grey)
        ColorSpace = ColorSpaceGrayScale();
}

QString JFIFDataObject::unitsText() const
{
    switch (units) {
    case 0: return QStringLiteral("no units");
    case 1: return QStringLiteral("dpi (Dots Per Inch)");
    case 2: return QStringLiteral("dpc (Dots per Centimeter)");
    default: return {};
    }
}

void DCTProfileObject::fromRawData(const QByteArray& data)
{
    if (data.isEmpty())
        return;
    const auto need = [&data](qsizetype end) {
        if (end > data.size())
            throw OutOfBoundsException(QStringLiteral("The APP14 segment holds %1 bytes, too few for its fields")
                                           .arg(data.size()));
    };
    const auto word = [&data](qsizetype at) {
        return qint64(qint16(quint16((uchar(data.at(at)) << 8) | uchar(data.at(at + 1)))));
    };
    need(5);
    Kind = QString::fromLatin1(data.left(5));
    need(7);
    Version = word(5);
    need(9);
    EncoderUsed = word(7);
    need(11);
    Flags = word(9);
    need(12);
    ColorTransformationCode = uchar(data.at(11));
    rawData = data;
}
