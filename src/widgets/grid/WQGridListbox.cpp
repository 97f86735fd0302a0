#include "widgets/grid/WQGridListbox.h"

#include "widgets/WidgetEnvironment.h"
#include "imaging/pipeline/PicturePrimitives.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace {

// An outline drawn inside the rectangle, penWidth points thick, the way the
// cell frames are meant to look (never straddling the rectangle's edge).
void strokeInside(QPainter* g, const QRect& rect, int penWidth, const QColor& colour)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const int pen = std::min({penWidth, rect.width(), rect.height()});
    g->fillRect(QRect(rect.left(), rect.top(), rect.width(), pen), colour);
    g->fillRect(QRect(rect.left(), rect.bottom() - pen + 1, rect.width(), pen), colour);
    g->fillRect(QRect(rect.left(), rect.top(), pen, rect.height()), colour);
    g->fillRect(QRect(rect.right() - pen + 1, rect.top(), pen, rect.height()), colour);
}

const QFont& labelFont()
{
    static const QFont font = [] {
        QFont f;
        f.setFamilies({QStringLiteral("Helvetica Neue Light"), QStringLiteral("Helvetica Neue"),
                       QStringLiteral("DejaVu Sans")});
        f.setWeight(QFont::Light);
        f.setPixelSize(11);
        return f;
    }();
    return font;
}

} // namespace

qint64 gridProgressPercent(qint64 reached, qint64 total)
{
    if (total <= 0)
        return 0;
    return static_cast<qint64>(static_cast<double>(reached) / static_cast<double>(total) * 100.0);
}

void gridDoEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

WQGridListbox::WQGridListbox(QWidget* parent)
    : GridListBox(parent)
{
}

void WQGridListbox::writeEqualColumnWidths(int columns)
{
    QStringList widths;
    const double width = columns > 0 ? static_cast<double>(Width()) / columns : 0.0;
    for (int c = 0; c < columns; ++c)
        widths << QString::number(width, 'g', 15);
    setColumnWidths(widths.join(QLatin1Char(',')));
}

int WQGridListbox::setUpColumns()
{
    int columns = 1;
    if (!forDesignLayouts && maxThumbnail > 0)
        columns = static_cast<int>(static_cast<double>(Width()) / static_cast<double>(maxThumbnail));
    // Even a grid narrower than one cell keeps one column, so no cell is
    // dropped and nothing divides by zero.
    columns = std::max(1, columns);
    setColumnCount(columns);
    writeEqualColumnWidths(columns);
    setDefaultRowHeight(static_cast<int>(maxThumbnail));
    AddRow(QString());
    return columns;
}

void WQGridListbox::advance(int& row, int& column)
{
    if (column < ColumnCount() - 1) {
        ++column;
    } else {
        AddRow(QString());
        ++row;
        column = 0;
    }
}

void WQGridListbox::RedrawSizing()
{
    if (suppressResizing) {
        needResize = true;
        return;
    }
    loading = true;
    QList<WQCellRef> cells;
    const int rows = ListCount();
    const int columns = ColumnCount();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (WQCellRef cell = CellTag(row, column))
                cells << cell;
    DeleteAllRows();
    int row = 0;
    int column = 0;
    setUpColumns();
    for (const WQCellRef& cell : cells) {
        setCellTag(row, column, cell);
        advance(row, column);
    }
    loading = false;
}

WQCellRef WQGridListbox::getCellFromXY(int x, int y) const
{
    // The list's own row lookup already counts the rows scrolled away, so
    // the point is taken as it lies in the control.
    const int row = RowFromXY(x, y);
    const int column = ColumnFromXY(x, y);
    if (row < 0 || column < 0)
        return {};
    return CellTag(row, column);
}

bool WQGridListbox::isCellHovered(int row, int column)
{
    WQCellRef cell = CellTag(row, column);
    if (!cell)
        return false;
    const bool hovered = cell->hover;
    cell->hover = false;
    return hovered;
}

bool WQGridListbox::isCellSelected(int row, int column) const
{
    if (row < 0 || column < 0 || row > ListCount() - 1 || column > ColumnCount() - 1)
        return false;
    WQCellRef cell = CellTag(row, column);
    return cell && cell->selected;
}

QString WQGridListbox::cellLabel(const QString& fileName)
{
    QString label = fileName;
    return label.remove(QLatin1String(".jpg"), Qt::CaseInsensitive);
}

bool WQGridListbox::CellBackgroundPaint(QPainter* g, const QSize& size, int row, int column)
{
    if (!g)
        return true;
    const int W = size.width();
    const int H = size.height();
    const double M = static_cast<double>(maxThumbnail);
    g->fillRect(QRect(0, 0, W, H), bgcol);
    if (column > ColumnCount() - 1)
        return true;
    if (row > ListCount() - 1) {
        if (forDesignLayouts && row == 1 && column == 0) {
            const QString text = QStringLiteral("Layouts will appear when a group is selected");
            const QFontMetrics metrics(g->font());
            g->setPen(QColor(0x66, 0x66, 0x66));
            g->drawText(static_cast<int>((W - metrics.horizontalAdvance(text)) / 2.0), 10, text);
        }
        return true;
    }
    if (isCellSelected(row, column) && forDesignLayouts)
        g->fillRect(QRect(0, 0, W, H), QColor(0xEA, 0xEA, 0xEA));
    int penWidth = 1;
    if (isCellHovered(row, column)) {
        penWidth = 3;
        strokeInside(g, QRect(0, 0, W, H), penWidth, bgcol);
    }
    const WQCellRef cell = CellTag(row, column);
    if (!cell || cell->thumbnail().isNull())
        return true;
    const QImage& picture = cell->thumbnail();
    const double pw = picture.width();
    const double ph = picture.height();
    int x;
    int y;
    int w;
    int h;
    if (ph < pw) {
        w = static_cast<int>(M - 8);
        h = static_cast<int>(w / (pw / ph));
        x = static_cast<int>((W - w) / 2.0);
        y = static_cast<int>((w - h) / 2.0);
    } else {
        h = static_cast<int>(M - 38);
        w = static_cast<int>(h / (ph / pw));
        x = static_cast<int>((W - w) / 2.0);
        y = static_cast<int>((M - h) / 2.0);
    }
    g->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const bool custom = cell->isCustomCell();
    if (custom)
        ModuleImage::DrawPictureBetter(g, picture, 0, 0, W, H, 0, 0, picture.width(), picture.height());
    else
        ModuleImage::DrawPictureBetter(g, picture, x, y, w, h, 0, 0, picture.width(), picture.height());
    g->setFont(labelFont());
    if (cell->selected && !custom) {
        const QColor brand = widgetTheme().vqbrandcolor;
        strokeInside(g, QRect(x - 3, y - 3, w + 6, h + 6), penWidth, brand);
        strokeInside(g, QRect(x - 4, y - 4, w + 8, h + 8), penWidth, brand);
    }
    const QString label = cellLabel(cell->fileName);
    if (!label.isEmpty()) {
        const QFontMetrics metrics(g->font());
        const int advance = metrics.horizontalAdvance(label);
        const int labelX = std::max(1, static_cast<int>((W - advance) / 2.0));
        const int wrapWidth = std::max(0, W - 2);
        g->setPen(widgetTheme().dayModeTextColor);
        // Most names fit; only a wider one is laid out again to be shortened.
        g->drawText(labelX, H - 8, advance <= wrapWidth ? label : metrics.elidedText(label, Qt::ElideRight, wrapWidth));
    }
    return true;
}
