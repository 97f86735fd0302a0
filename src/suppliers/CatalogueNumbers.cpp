#include "suppliers/CatalogueNumbers.h"

#include <QRegularExpression>

namespace CatalogueNumbers {

double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

qint64 leadingWhole(const QString& text)
{
    const double value = leadingNumber(text);
    if (!(value > -9.2e18 && value < 9.2e18))
        return 0;
    return static_cast<qint64>(value); // cut toward zero
}

} // namespace CatalogueNumbers
