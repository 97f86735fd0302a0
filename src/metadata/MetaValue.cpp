#include "metadata/MetaValue.h"

#include <QStringDecoder>
#include <cmath>

namespace {
// The leading decimal number of a text ("12abc" gives 12), 0 when none.
double leadingNumber(const QByteArray& bytes)
{
    qsizetype end = 0;
    while (end < bytes.size() && (bytes.at(end) == ' ' || bytes.at(end) == '\t'))
        ++end;
    const qsizetype start = end;
    if (end < bytes.size() && (bytes.at(end) == '-' || bytes.at(end) == '+'))
        ++end;
    bool digits = false, point = false;
    while (end < bytes.size()) {
        const char c = bytes.at(end);
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
        ++end;
    }
    if (!digits)
        return 0;
    return bytes.mid(start, end - start).toDouble();
}
} // namespace

qint64 cutToInteger(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return 0;
    return static_cast<qint64>(std::trunc(value));
}

qint64 MetaValue::toInteger() const
{
    if (const auto* integer = std::get_if<qint64>(&m_value))
        return *integer;
    if (const auto* rational = std::get_if<RationalPtr>(&m_value))
        return *rational ? (*rational)->toInteger() : 0;
    return cutToInteger(toDouble());
}

double MetaValue::toDouble() const
{
    if (const auto* integer = std::get_if<qint64>(&m_value))
        return double(*integer);
    if (const auto* number = std::get_if<double>(&m_value))
        return *number;
    if (const auto* rational = std::get_if<RationalPtr>(&m_value))
        return *rational ? (*rational)->Value() : 0.0;
    if (const auto* text = std::get_if<MetaText>(&m_value))
        return leadingNumber(text->bytes);
    return 0.0;
}

QByteArray MetaValue::toBytes() const
{
    if (const auto* text = std::get_if<MetaText>(&m_value))
        return text->bytes;
    if (const auto* integer = std::get_if<qint64>(&m_value))
        return QByteArray::number(*integer);
    if (const auto* number = std::get_if<double>(&m_value))
        return QByteArray::number(*number, 'g', 15);
    if (const auto* rational = std::get_if<RationalPtr>(&m_value))
        return *rational ? (*rational)->StringValue().toUtf8() : QByteArray();
    return {};
}

QString MetaValue::toString() const
{
    if (const auto* text = std::get_if<MetaText>(&m_value)) {
        switch (text->encoding) {
        case TextEncoding::UTF8:
            return QString::fromUtf8(text->bytes);
        case TextEncoding::UTF16: {
            QStringDecoder decoder(QStringDecoder::Utf16);
            return decoder.decode(text->bytes);
        }
        default:
            return QString::fromLatin1(text->bytes);
        }
    }
    if (const auto* rational = std::get_if<RationalPtr>(&m_value))
        return *rational ? (*rational)->StringValue() : QString();
    return QString::fromLatin1(toBytes());
}

TextEncoding MetaValue::encoding() const
{
    if (const auto* text = std::get_if<MetaText>(&m_value))
        return text->encoding;
    return TextEncoding::None;
}

RationalPtr MetaValue::rational() const
{
    if (const auto* rational = std::get_if<RationalPtr>(&m_value))
        return *rational;
    return nullptr;
}

bool MetaValue::operator==(const MetaValue& other) const
{
    if (isRational() && other.isRational()) {
        const RationalPtr a = rational(), b = other.rational();
        return a == b || (a && b && a->numerator == b->numerator && a->denominator == b->denominator
                             && a->isSigned == b->isSigned);
    }
    return m_value == other.m_value;
}
