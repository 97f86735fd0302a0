#include "dialogs/TextBoxRules.h"

#include "model/LeadingNumber.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace TextBoxRules {

namespace {
bool overlaps(const TextPicture& n, const TextPicture& b)
{
    return n.left <= b.left + b.width && b.left <= n.left + n.width && n.top <= b.top + b.height
           && b.top <= n.top + n.height;
}
} // namespace

void placeNewBox(TextPicture& box, const QList<TextPicturePtr>& others, double W, double H)
{
    qint64 width = truncatedInteger(std::min(double(box.width), W));
    width = truncatedInteger(std::min(double(width) * 1.02, W * 0.95));
    box.width = width;
    box.left = truncatedInteger((W - double(width)) / 2);
    box.top = 100;
    // Each move lowers the box by at least 3 pixels, so the scan ends.
    for (qsizetype i = 0; i < others.size();) {
        const TextPicturePtr& other = others.at(i);
        if (!other || !overlaps(box, *other)) {
            ++i;
            continue;
        }
        box.top = other->top + other->height + 3;
        if (double(box.top) > H) {
            box.left = 100;
            box.top = 100;
            return;
        }
        i = 0;
    }
}

qint64 editedBoxWidth(qint64 typedWidth, double W, qint64 oldWidth)
{
    qint64 width = truncatedInteger(std::min(double(typedWidth), W));
    width = truncatedInteger(std::min(double(width) * 1.02, W));
    return std::min(width, oldWidth);
}

int largestFontSize(const std::function<double(int size)>& widthAt, double W)
{
    for (int size = 12; size <= 200; size += 2) {
        if (double(std::lround(widthAt(size) * 1.1)) > W)
            return size - 2;
    }
    return 200;
}

QList<int> offeredSizes(int largest)
{
    QList<int> sizes;
    for (int size = 12; size <= largest; size += 2)
        sizes << size;
    return sizes;
}

QString lineSpacingText(double spacing)
{
    return QLocale::c().toString(spacing, 'g', QLocale::FloatingPointShortest);
}

int typeAheadRow(const QStringList& rows, int selected, QChar typed)
{
    const QChar wanted = typed.toCaseFolded();
    const auto startsWith = [&](int row) {
        const QString& name = rows.at(row);
        return !name.isEmpty() && name.at(0).toCaseFolded() == wanted;
    };
    for (int row = selected + 1; row < rows.size(); ++row)
        if (startsWith(row))
            return row;
    for (int row = 0; row <= selected && row < rows.size(); ++row)
        if (startsWith(row))
            return row;
    return -1;
}

} // namespace TextBoxRules
