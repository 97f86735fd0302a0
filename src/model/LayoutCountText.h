#pragma once
// Reading the counts of a layout string ("2|1", "3/0").
#include <QString>
#include <QStringList>

namespace LayoutCountText {

// The decimal number a piece begins with (the model's leadingNumber rule);
// 0 when it begins with none.
double value(const QString& piece);

// value() cut toward zero to a whole number, held within the range of a
// 64-bit integer.
long long wholeValue(const QString& piece);

// A piece as a count of images in a group of `items`: wholeValue() held to
// 0 … items (a count below 1 holds no image, one above the items cannot
// hold more than there are), so that sums and positions built from counts
// stay within the group whatever numbers a file carries.
long long count(const QString& piece, long long items);

// True when there are at least two pieces and the second one reads 0: the
// single-line forms "3|0" and "3/0".
bool isSingleLine(const QStringList& pieces);

} // namespace LayoutCountText
