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
    return static_cast<long long>(std::trunc(value(piece)));
}

bool isSingleLine(const QStringList& pieces)
{
    return pieces.size() >= 2 && value(pieces.at(1)) == 0.0;
}

} // namespace LayoutCountText
