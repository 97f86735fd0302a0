#include "proofing/NotificationPainting.h"

#include "proofing/FeedbackRows.h"
#include "proofing/HomeNotifications.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QColor kBackground(0xF2, 0xF2, 0xF2);
const QColor kSeparator(0xEA, 0xEA, 0xEA);
const QColor kSelectedText(0x33, 0x33, 0x33);

void setTextSize(QPainter& g, int size)
{
    QFont font = g.font();
    font.setPixelSize(size);
    g.setFont(font);
}

void drawLine(QPainter& g, const QString& text, int x, int baseline, int width)
{
    g.drawText(x, baseline, g.fontMetrics().elidedText(text, Qt::ElideRight, qMax(0, width)));
}

} // namespace

bool NotificationPainting::isMessage(const QString& text)
{
    return text == FeedbackRows::notSyncedText() || text == QLatin1String("No new comments")
        || text == QLatin1String("No internet connection...") || text == HomeNotifications::fetchFailedText();
}

void NotificationPainting::paint(QPainter& g, const Cell& cell, const FeedbackRow* row,
                                 const FeedbackPainting::Icons& icons, const QDateTime& today, const QLocale& locale)
{
    g.fillRect(QRect(QPoint(0, 0), cell.size), kBackground);
    if (!row)
        return;
    if (row->text != FeedbackRows::notSyncedText()) {
        g.setPen(kSeparator);
        g.drawLine(0, 1, cell.size.width(), 1);
    }
    g.setPen(cell.selected ? kSelectedText : cell.textColor);
    if (row->text.isEmpty())
        return;
    const int indent = int(icons.unreadComment.deviceIndependentSize().width()) + 10;
    const int half = g.fontMetrics().height() / 2;
    const int width = cell.size.width() - cell.defaultRowHeight;
    setTextSize(g, cell.regularTextSize);
    if (isMessage(row->text)) {
        drawLine(g, row->text, 0, cell.textY - half, width);
        if (!row->detail.isEmpty()) {
            setTextSize(g, cell.secondLineTextSize);
            drawLine(g, row->detail, 0, cell.textY + half, width);
        }
        return;
    }

    if (std::holds_alternative<std::monostate>(row->tag))
        return;
    const QString second = FeedbackRows::secondLine(row->tag, today, locale);
    drawLine(g, row->text, indent, cell.textY - half, width);
    const QImage icon = FeedbackPainting::iconFor(row->tag, icons);
    if (!icon.isNull())
        g.drawImage(QPoint(0, (cell.size.height() - int(icon.deviceIndependentSize().height())) / 2), icon);
    if (second.isEmpty())
        return;
    setTextSize(g, cell.secondLineTextSize);
    drawLine(g, second, indent, cell.textY + half, width);
}
