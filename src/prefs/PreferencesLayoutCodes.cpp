// The user's own layout codes: slots "extralayout1" to "extralayout40",
// oldest first. Codes left beyond slot 40 by older versions are gathered by
// the next add and then emptied.
#include "prefs/Preferences.h"

#include "app/WholeNumbers.h"

#include <QRegularExpression>
#include <cmath>

namespace {
const QString kPrefix = QStringLiteral("extralayout");
constexpr int kKeptCodes = 40;
constexpr int kGatheredSlots = 100;

// The number a piece begins with (blanks, a sign and a fraction allowed), or 0.
double leadingNumber(const QString& piece)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))"));
    const auto match = number.match(piece);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

qint64 imageCount(const QString& code)
{
    QStringList pieces;
    if (code.contains(QLatin1Char('|')))
        pieces = code.split(QLatin1Char('|'));
    else if (code.contains(QLatin1Char('/')))
        pieces = code.split(QLatin1Char('/'));
    double total = 0;
    for (const QString& piece : std::as_const(pieces))
        total = std::trunc(total + leadingNumber(piece));
    return truncatedInteger(total);
}
} // namespace

void Preferences::AddLayoutString(const QString& code)
{
    QMutexLocker lock(&m_mutex);
    QStringList codes;
    QList<int> filledSlots;
    for (int n = 1; n <= kGatheredSlots; ++n) {
        const QString value = valueText(kPrefix + QString::number(n));
        if (value.isEmpty())
            continue;
        filledSlots.append(n);
        if (value.compare(code, Qt::CaseInsensitive) != 0)
            codes.append(value);
    }
    while (codes.size() >= kKeptCodes)
        codes.removeFirst();
    codes.append(code);
    for (int n = 1; n <= codes.size(); ++n)
        setValue(kPrefix + QString::number(n), codes.at(n - 1));
    for (int n : std::as_const(filledSlots))
        if (n > codes.size())
            setValue(kPrefix + QString::number(n), QString());
    save();
}

QStringList Preferences::GetLayoutStrings(int count) const
{
    QMutexLocker lock(&m_mutex);
    return layoutStringsAmong(count, [this](const QString& key) { return valueText(key); });
}

QStringList Preferences::layoutStringsAmong(int count, const std::function<QString(const QString& key)>& valueOf)
{
    QStringList result;
    if (count < 1)
        return result;
    for (int n = 1; n <= kKeptCodes; ++n) {
        const QString code = valueOf(kPrefix + QString::number(n));
        if (imageCount(code) == count)
            result.append(code);
    }
    return result;
}
