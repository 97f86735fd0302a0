#include "model/LayoutCountText.h"

#include "model/LeadingNumber.h"

#include <cmath>

namespace LayoutCountText {

double value(const QString& piece)
{
    return leadingNumber(piece);
}

long long wholeValue(const QString& piece)
{
    return truncatedInteger(value(piece));
}

long long count(const QString& piece, long long items)
{
    const double whole = std::trunc(value(piece));
    if (!(whole >= 1))
        return 0;
    return whole >= double(items) ? items : static_cast<long long>(whole);
}

bool isSingleLine(const QStringList& pieces)
{
    return pieces.size() >= 2 && value(pieces.at(1)) == 0.0;
}

} // namespace LayoutCountText
