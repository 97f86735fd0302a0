#include "metadata/TagValueTexts.h"

#include "metadata/TiffDataCoreClass.h"

#include <cmath>

namespace TagValueTexts {

QString wholeNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    return QString::number(std::round(value), 'f', 0);
}

QByteArray textForm(const MetaValue& value)
{
    if (value.isRational()) {
        const RationalPtr r = value.rational();
        if (!r)
            return {};
        return (wholeNumber(r->numerator) + QLatin1Char('/') + wholeNumber(r->denominator)).toLatin1();
    }
    return value.toBytes();
}

QString unknownText(const MetaValue& value)
{
    return QStringLiteral("Unknown ") + TiffDataCoreClass::AsHex(textForm(value));
}

QString readableText(const MetaValue& value)
{
    if (value.isText())
        return value.toString();
    return QString::fromLatin1(textForm(value));
}

QString generalText(int fieldType, const MetaValue& value, int hexBytes)
{
    if (fieldType == 7) {
        const QByteArray bytes = textForm(value);
        return TiffDataCoreClass::AsHex(hexBytes < 0 ? bytes : bytes.left(hexBytes));
    }
    if (value.isRational())
        return value.rational()->StringValue();
    return readableText(value);
}

double versionNumber(const MetaValue& value)
{
    const QString text = QString::fromLatin1(textForm(value));
    const QString joined = text.left(2) + QLatin1Char('.') + text.right(2);
    // The leading decimal number of the joined text, as a text value reads.
    return MetaValue::bytes(joined.toLatin1()).toDouble();
}

} // namespace TagValueTexts
