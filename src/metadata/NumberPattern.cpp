#include "metadata/NumberPattern.h"

#include <cmath>

namespace {

struct Section {
    QString text;
};

// Splits at ";" outside an escape.
QStringList sections(const QString& pattern)
{
    QStringList parts(QString{});
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            parts.last() += c;
            parts.last() += pattern.at(++i);
        } else if (c == QLatin1Char(';')) {
            parts.append(QString{});
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

QString formatSection(double magnitude, bool negative, const QString& section, const QLocale& locale)
{
    // First pass: what the section asks for.
    int integerZeros = 0, decimalZeros = 0, decimalDigits = 0;
    bool seenPoint = false, hasDigits = false, grouping = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            hasDigits = true;
            if (seenPoint) {
                ++decimalDigits;
                if (c == QLatin1Char('0'))
                    decimalZeros = decimalDigits;
            } else if (c == QLatin1Char('0')) {
                ++integerZeros;
            }
        } else if (c == QLatin1Char('.')) {
            seenPoint = true;
        } else if (c == QLatin1Char(',') && !seenPoint) {
            grouping = true;
        }
    }

    QString integerText, decimalText;
    if (hasDigits) {
        if (!std::isfinite(magnitude)) {
            integerText = std::isnan(magnitude) ? QStringLiteral("NAN") : QStringLiteral("INF");
        } else {
            const double scale = std::pow(10.0, decimalDigits);
            const double rounded = std::round(magnitude * scale) / scale;
            // Fixed text with exactly decimalDigits decimals, then trim
            // the optional ones.
            const QString fixed = QString::number(rounded, 'f', decimalDigits);
            const qsizetype point = fixed.indexOf(QLatin1Char('.'));
            integerText = point < 0 ? fixed : fixed.left(point);
            decimalText = point < 0 ? QString{} : fixed.mid(point + 1);
            while (decimalText.size() > decimalZeros && decimalText.endsWith(QLatin1Char('0')))
                decimalText.chop(1);
            if (integerText == QLatin1String("0") && integerZeros == 0)
                integerText.clear();
            while (integerText.size() < integerZeros)
                integerText.prepend(QLatin1Char('0'));
            if (grouping && integerText.size() > 3) {
                const QString separator = locale.groupSeparator();
                for (qsizetype at = integerText.size() - 3; at > 0; at -= 3)
                    integerText.insert(at, separator);
            }
        }
    }

    // Second pass: literals and the number in place of its first digit.
    QString out;
    bool numberWritten = false, pointWritten = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size())
                out += section.at(++i);
            continue;
        }
        if (c == QLatin1Char('-') && !numberWritten) {
            if (negative)
                out += locale.negativeSign();
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',')) {
            if (!numberWritten && !pointWritten) {
                out += integerText;
                numberWritten = true;
            }
        } else if (c == QLatin1Char('.')) {
            if (!numberWritten) {
                out += integerText;
                numberWritten = true;
            }
            out += locale.decimalPoint();
            out += decimalText;
            pointWritten = true;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString NumberPattern::format(double value, const QString& pattern, const QLocale& locale)
{
    const QStringList parts = sections(pattern);
    const bool negative = value < 0 || (std::isinf(value) && value < 0);
    if (value == 0 && parts.size() >= 3)
        return formatSection(0, false, parts.at(2), locale);
    if (negative && parts.size() >= 2)
        return formatSection(-value, false, parts.at(1), locale);
    return formatSection(std::fabs(value), negative, parts.at(0), locale);
}
