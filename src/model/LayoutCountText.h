#pragma once
// Reading the counts of a layout string ("2|1", "3/0").
#include <QString>
#include <QStringList>

namespace LayoutCountText {

// The decimal number a piece begins with (the model's leadingNumber rule);
// 0 when it begins with none.
double value(const QString& piece);

// value() cut toward zero to a whole number.
long long wholeValue(const QString& piece);

// True when there are at least two pieces and the second one reads 0: the
// single-line forms "3|0" and "3/0".
bool isSingleLine(const QStringList& pieces);

} // namespace LayoutCountText
