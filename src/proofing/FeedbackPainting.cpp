#include "proofing/FeedbackPainting.h"

#include "proofing/FeedbackRows.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QColor kBackground(242, 242, 242);
const QColor kSeparator(204, 204, 204);
const QColor kSelectedText(51, 51, 51);
const QColor kText(119, 119, 119);

void setTextSize(QPainter& g, int size)
{
    QFont font = g.font();
    font.setPixelSize(size);
    g.setFont(font);
}

// One line, shortened with an ellipsis when it does not fit the width.
void drawLine(QPainter& g, const QString& text, int x, int baseline, int width)
{
    g.drawText(x, baseline, g.fontMetrics().elidedText(text, Qt::ElideRight, qMax(0, width)));
}

// The row's first line as the width shows it: too long, the row's
// shortenable part gives way first, so "Album … has been approved!" keeps
// what it says; the end goes only when that part alone cannot make room.
QString firstLine(const QFontMetrics& metrics, const FeedbackRow& row, int width)
{
    if (metrics.horizontalAdvance(row.text) <= width)
        return row.text;
    const qsizetype at = row.shortenable.isEmpty() ? -1 : row.text.indexOf(row.shortenable);
    if (at >= 0) {
        const QString before = row.text.left(at);
        const QString after = row.text.mid(at + row.shortenable.size());
        const int room = width - metrics.horizontalAdvance(before + after);
        const QString part = metrics.elidedText(row.shortenable, Qt::ElideRight, qMax(0, room));
        if (!part.isEmpty())
            return before + part + after;
    }
    return metrics.elidedText(row.text, Qt::ElideRight, qMax(0, width));
}

} // namespace

void FeedbackPainting::paintBackground(QPainter& g, const QSize& cell, const FeedbackRow* row)
{
    g.fillRect(QRect(QPoint(0, 0), cell), kBackground);
    if (!row || row->text.isEmpty() || row->text == FeedbackRows::notSyncedText())
        return;
    g.setPen(kSeparator);
    g.drawLine(0, 1, cell.width(), 1);
}

QImage FeedbackPainting::iconFor(const FeedbackTag& tag, const Icons& icons)
{
    if (const CommentPtr c = tagComment(tag)) {
        const bool unreadByPhotographer = !c->readByP && c->author.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
        return unreadByPhotographer ? icons.unreadComment : icons.readComment;
    }
    if (const auto a = tagApproval(tag))
        return a->approved ? icons.approval : QImage();
    if (tagDate(tag))
        return icons.signIn;
    return QImage();
}

void FeedbackPainting::paintText(QPainter& g, const Cell& cell, const FeedbackRow& row, const Icons& icons,
                                 const QDateTime& today, const QLocale& locale)
{
    g.setPen(cell.selected ? kSelectedText : kText);
    if (row.text.isEmpty())
        return;
    // Measured at the list's own size, before the sizes below are set.
    const int h = g.fontMetrics().height() / 2;
    const int x = cell.defaultRowHeight;
    const int width = cell.size.width() - cell.defaultRowHeight;
    setTextSize(g, cell.regularTextSize);
    g.drawText(x, cell.textY - h, firstLine(g.fontMetrics(), row, width));

    const QImage icon = iconFor(row.tag, icons);
    if (!icon.isNull()) {
        const qreal ratio = icon.devicePixelRatio() > 0 ? icon.devicePixelRatio() : 1.0;
        const int w = static_cast<int>(icon.width() / ratio);
        const int ht = static_cast<int>(icon.height() / ratio);
        g.drawImage(QPoint((cell.defaultRowHeight - w) / 2, (cell.size.height() - ht) / 2), icon);
    }
    const QString second = FeedbackRows::secondLine(row.tag, today, locale);
    if (second.isEmpty())
        return;
    setTextSize(g, cell.secondLineTextSize);
    drawLine(g, second, x, cell.textY + h, width);
}
