#include "editor/spreads/SpreadCellPicture.h"

#include "imaging/pipeline/PicturePrimitives.h"
#include "model/Spread.h"
#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

qint64 cut(double value)
{
    return static_cast<qint64>(std::trunc(value));
}

QImage stripPicture(const char* plain, bool doubled)
{
    return PictureResources::picture(QString::fromLatin1(plain) + (doubled ? QStringLiteral("x2") : QString()));
}

} // namespace

namespace SpreadCellPicture {

QRect thumbnailFrame(QSize thumbnail, qint64 cellWidth, qint64 cellHeight, double r)
{
    const double W = thumbnail.width();
    const double H = thumbnail.height();
    const qint64 maxW = cellWidth - cut(30.0 * r);
    const qint64 maxH = cellHeight - cut(45.0 * r);
    qint64 width = 0;
    qint64 height = 0;
    if (H < W) {
        width = maxW;
        height = cut(H / W * double(maxW));
        if (height > maxH) {
            height = maxH;
            width = cut(W / H * double(maxH));
        }
    } else {
        height = maxH;
        width = cut(W / H * double(maxH));
        if (width > maxW) {
            width = maxW;
            height = cut(H / W * double(maxW));
        }
    }
    const qint64 left = cut(std::floor(double(cellWidth - width) / 2.0));
    const qint64 top = cut(std::floor((double(cellHeight) - 15.0 * r - double(height)) / 2.0));
    return QRect(int(left), int(top), int(width), int(height));
}

bool hasUnreadClientComment(const QList<CommentPtr>& comments)
{
    for (const CommentPtr& c : comments)
        if (c && !c->readByP && c->author.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QImage build(WQCell& cell, bool deleteHighlighted, double r)
{
    const QImage& thumb = cell.thumbnail();
    if (thumb.isNull() || thumb.width() < 1 || thumb.height() < 1)
        return {};
    QImage picture(int(cell.cellWidth), int(cell.cellHeight), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    picture.fill(Qt::transparent);
    const QRect frame = thumbnailFrame(thumb.size(), cell.cellWidth, cell.cellHeight, r);
    QPainter g(&picture);
    if (cell.selected)
        g.fillRect(picture.rect(), QColor(249, 249, 249, 153));
    cell.cellThumbLeft = cell.cellLeft + frame.left();
    cell.cellThumbTop = cell.cellTop + frame.top();
    cell.cellThumbWidth = frame.width();
    cell.cellThumbHeight = frame.height();
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    ModuleImage::DrawPictureBetter(&g, thumb, frame.left(), frame.top(), frame.width(), frame.height(), 0, 0,
                                   thumb.width(), thumb.height());

    if (cell.selected) {
        const int pen = std::max(1, int(cut(1.0 * r)));
        g.setPen(Qt::NoPen);
        g.setBrush(widgetTheme().vqbrandcolor);
        // The outline lies on the thumbnail's edge, pen-wide, inside.
        const QRect f = frame;
        g.drawRect(QRect(f.left(), f.top(), f.width(), pen));
        g.drawRect(QRect(f.left(), f.bottom() - pen + 1, f.width(), pen));
        g.drawRect(QRect(f.left(), f.top(), pen, f.height()));
        g.drawRect(QRect(f.right() - pen + 1, f.top(), pen, f.height()));
        g.setBrush(Qt::NoBrush);
    }

    if ((cell.selected || cell.hover) && !cell.addcell) {
        const bool doubled = std::lround(r) == 2;
        const QImage box = stripPicture(deleteHighlighted ? "spreadnavdeletehover" : "spreadnavdelete", doubled);
        const int inset = doubled ? 8 : 4;
        g.drawImage(QPoint(frame.left() + inset, frame.top() + inset), box);
    }

    if (cell.spread1 && !cell.spread1->comments.isEmpty()) {
        const QImage plain = PictureResources::picture(QStringLiteral("notification"));
        const int x = int(cut(double(frame.left() + frame.width()) - double(plain.width()) * r));
        const int y = int(cut(double(frame.top() + frame.height()) + 5.0 * r));
        const bool unread = hasUnreadClientComment(cell.spread1->comments);
        g.drawImage(QPoint(x, y), stripPicture(unread ? "notification" : "notificationread", r >= 2.0));
    }

    QFont label = g.font();
    label.setPixelSize(std::max(1, int(cut(10.0 * r))));
    label.setBold(cell.selected);
    g.setFont(label);
    const QFontMetrics metrics(label);
    const qint64 x = std::max<qint64>(0, cut(double(cell.cellWidth - metrics.horizontalAdvance(cell.fileName)) / 2.0));
    const qint64 baseline = cut(double(frame.top() + frame.height()) + 15.0 * r);
    g.setPen(cell.selected ? QColor(51, 51, 51) : widgetTheme().dayModeTextColor);
    g.drawText(QPointF(double(x), double(baseline)),
               metrics.elidedText(cell.fileName, Qt::ElideRight, int(cell.cellWidth)));
    return picture;
}

bool withinCellDelete(const WQCell& cell, double r)
{
    if (!cell.hover || cell.mouseX == -1 || cell.mouseY == -1)
        return false;
    const qint64 L = cut(double(cell.cellThumbLeft) / r);
    const qint64 T = cut(double(cell.cellThumbTop) / r);
    const QImage box = PictureResources::picture(QStringLiteral("spreadnavdelete"));
    const qint64 BW = box.width();
    const qint64 BH = box.height();
    return L + 4 < cell.mouseX && cell.mouseX < L + 8 + BW && T + 4 < cell.mouseY && cell.mouseY < T + 8 + BH;
}

} // namespace SpreadCellPicture
