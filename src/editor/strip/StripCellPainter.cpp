#include "editor/strip/StripCellPainter.h"

#include "app/PaintInBands.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
constexpr int kPadding = 4;
const QColor kSelection(0x2F, 0x8F, 0xE8);
const QColor kUsedMark(0x3C, 0xB3, 0x71);
} // namespace

namespace {
void paintCell(QPainter& g, const QRect& cell, const WQCell& record, bool used)
{
    const QRect inner = cell.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QImage& picture = record.thumbnail();
    if (!picture.isNull() && inner.width() > 0 && inner.height() > 0) {
        QSize fitted = picture.size().scaled(inner.size(), Qt::KeepAspectRatio);
        fitted = fitted.expandedTo(QSize(1, 1));
        const QRect place(inner.x() + (inner.width() - fitted.width()) / 2,
                          inner.y() + (inner.height() - fitted.height()) / 2, fitted.width(), fitted.height());
        g.setRenderHint(QPainter::SmoothPixmapTransform, true);
        g.drawImage(place, picture);
        if (used) {
            // Images already placed in the design are dimmed and ticked.
            g.fillRect(place, QColor(255, 255, 255, 90));
            const int side = std::max(12, inner.width() / 8);
            const QRect badge(place.right() - side - 2, place.top() + 2, side, side);
            g.setRenderHint(QPainter::Antialiasing, true);
            g.setPen(Qt::NoPen);
            g.setBrush(kUsedMark);
            g.drawEllipse(badge);
            QPainterPath tick;
            tick.moveTo(badge.left() + side * 0.25, badge.top() + side * 0.52);
            tick.lineTo(badge.left() + side * 0.43, badge.top() + side * 0.70);
            tick.lineTo(badge.left() + side * 0.76, badge.top() + side * 0.32);
            g.setPen(QPen(Qt::white, std::max(1.5, side / 8.0)));
            g.setBrush(Qt::NoBrush);
            g.drawPath(tick);
            g.setRenderHint(QPainter::Antialiasing, false);
        }
    }
    if (record.selected) {
        g.setPen(QPen(kSelection, 3));
        g.setBrush(Qt::NoBrush);
        g.drawRect(cell.adjusted(1, 1, -2, -2));
    }
}
} // namespace

void StripCellPainter::paint(QPainter& g, const QRect& cell, const WQCell& record, bool used)
{
    // Painted on the GUI thread: in bands too small for Qt to share out.
    PaintInBands::paint(g, cell, [&] { paintCell(g, cell, record, used); });
}
