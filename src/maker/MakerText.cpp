#include "maker/MakerText.h"

namespace MakerText {

QString number(double value)
{
    // QString::number ignores the user's locale: always "." and no grouping.
    return QString::number(value, 'g', 7);
}

QString shortName(const QString& supplierName)
{
    QString text = supplierName;
    text.remove(QLatin1Char(' '));
    return text.toLower();
}

QString twoDigits(qint64 value)
{
    if (value >= 0 && value < 10)
        return QLatin1Char('0') + QString::number(value);
    return QString::number(value);
}

} // namespace MakerText
