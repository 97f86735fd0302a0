// The layout designs fill: one cell per candidate layout picture, in the
// order given, and for groups of 4 to 40 images the "custom" cell.
#include "app/Exceptions.h"
#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/grid/GridFillGuard.h"
#include "imaging/pipeline/PicturePrimitives.h"

#include <QHash>
#include <QPainter>
#include <cmath>
#include <optional>

namespace {

// The custom cell's picture: the grid's width by the row height in device
// pixels, with the custom-layout symbol centred at its scale-1 size.
QImage makeCustomLayoutPicture(int width, int rowHeight, double retina)
{
    const int pixelWidth = static_cast<int>(width * retina);
    const int pixelHeight = static_cast<int>(rowHeight * retina);
    QImage picture(std::max(1, pixelWidth), std::max(1, pixelHeight), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QImage symbol = PictureResources::picture(QStringLiteral("customlayout"));
    if (symbol.isNull())
        return picture;
    const int left = static_cast<int>((picture.width() - symbol.width()) / 2.0);
    const int top = static_cast<int>((picture.height() - symbol.height()) / 2.0);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (std::lround(retina) == 2) {
        const QImage symbol2 = PictureResources::picture(QStringLiteral("customlayoutx2"));
        if (!symbol2.isNull())
            ModuleImage::DrawPictureBetter(&painter, symbol2, left, top, symbol.width(), symbol.height(), 0, 0,
                                            symbol2.width(), symbol2.height());
    } else {
        painter.drawImage(left, top, symbol);
    }
    return picture;
}

// The grid is refilled at every design step with the same custom cell: the
// picture last made is kept for its size.
QImage customLayoutPicture(int width, int rowHeight)
{
    struct Made {
        int width = -1;
        int rowHeight = -1;
        double retina = 0;
        QImage picture;
    };
    static Made last;
    const double retina = widgetRetina();
    if (last.picture.isNull() || last.width != width || last.rowHeight != rowHeight || last.retina != retina)
        last = {width, rowHeight, retina, makeCustomLayoutPicture(width, rowHeight, retina)};
    return last.picture;
}

} // namespace

void WQGridListbox::SetCurrentLayouts(const QList<QImage>& pictures, const QStringList& layoutStrings,
                                      qint64 imageUpperBound)
{
    if (pictures.size() != layoutStrings.size())
        return;
    GridFillGuard guard(*this);
    std::optional<RowBatch> rows(std::in_place, *this);
    DeleteAllRows();
    setGridCount(0);
    try {
        setUpColumns();
        int row = 0;
        int column = 0;
        const qint64 count = pictures.size();
        for (qint64 j = 1; j <= count; ++j) {
            if (j % 2 == 0) {
                Invalidate(true);
                emit ProgressUpdate(gridProgressPercent(j, count));
            }
            const QImage& picture = pictures.at(j - 1);
            if (picture.isNull())
                throw NilObjectException(QStringLiteral("A layout design without a picture"));
            WQCellRef cell = WQCell::create();
            cell->layoutString = layoutStrings.at(j - 1);
            cell->selected = false;
            cell->setThumbnail(picture);
            cell->cellThumbWidth = picture.width();
            cell->cellThumbHeight = picture.height();
            setCellTag(row, column, cell);
            setGridCount(gridCount() + 1);
            advance(row, column);
        }
        if (imageUpperBound > 2 && imageUpperBound < 40) {
            WQCellRef custom = WQCell::create();
            custom->layoutString = QStringLiteral("custom");
            custom->setThumbnail(customLayoutPicture(Width(), DefaultRowHeight()));
            setCellTag(row, column, custom);
            AddRow(QString());
            setGridCount(gridCount() + 1);
        }
    } catch (const NilObjectException&) {
        // A missing picture ends the fill quietly with what it has placed.
        return;
    } catch (const OutOfBoundsException&) {
        return;
    }
    // Those told of the new count see the scroll bar's new range.
    rows.reset();
    emit gridCountChanged(gridCount());
    emit ProgressDone();
    Refresh(true);
}

bool WQGridListbox::ReplaceLayoutPictures(const QList<QImage>& pictures, const QStringList& layoutStrings)
{
    if (pictures.size() != layoutStrings.size())
        return false;
    struct Place {
        int row;
        int column;
        WQCellRef cell;
    };
    QList<Place> places;
    for (int row = 0; row < ListCount(); ++row)
        for (int column = 0; column < ColumnCount(); ++column) {
            WQCellRef cell = CellTag(row, column);
            if (cell && cell->layoutString != QLatin1String("custom"))
                places.append({row, column, cell});
        }
    if (places.size() != layoutStrings.size())
        return false;
    // By layout: a grid sorted by the designs' ratios holds them in another
    // order than they were drawn in.
    QHash<QString, qsizetype> drawn;
    for (qsizetype i = 0; i < layoutStrings.size(); ++i)
        drawn.insert(layoutStrings.at(i), i);
    QList<qsizetype> pictureOf;
    for (const Place& place : std::as_const(places)) {
        const auto found = drawn.constFind(place.cell->layoutString);
        if (found == drawn.constEnd() || pictures.at(*found).isNull())
            return false;
        pictureOf << *found;
    }
    for (qsizetype i = 0; i < places.size(); ++i) {
        const WQCellRef& cell = places.at(i).cell;
        const QImage& picture = pictures.at(pictureOf.at(i));
        cell->setThumbnail(picture);
        cell->cellThumbWidth = picture.width();
        cell->cellThumbHeight = picture.height();
        cell->cellPictureBuffer = QImage();
        InvalidateCell(places.at(i).row, places.at(i).column);
    }
    return true;
}
