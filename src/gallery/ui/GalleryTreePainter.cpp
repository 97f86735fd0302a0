#include "gallery/ui/GalleryTreePainter.h"

#include "gallery/ui/GalleryTreeList.h"

#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"

#include <QPainter>

namespace {
const QColor kSeparator(0xEA, 0xEA, 0xEA);
const QColor kText(0x80, 0x80, 0x80);
} // namespace

GalleryTreePainter::GalleryTreePainter(QObject* parent, std::function<QString()> service)
    : QStyledItemDelegate(parent)
    , m_service(std::move(service))
{
}

QSize GalleryTreePainter::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(kRowHeight);
    return size;
}

bool GalleryTreePainter::paintBackground(QPainter& painter, const QRect& cell, bool isRow)
{
    painter.fillRect(cell, widgetTheme().dayModeBackgroundLight);
    if (!isRow)
        return false;
    painter.setPen(kSeparator);
    painter.drawLine(cell.left(), cell.top(), cell.right() + 1, cell.top());
    return true;
}

void GalleryTreePainter::paintText(QPainter& painter, const QString& service, bool folderRow, int column,
                                   bool selected, const QString& text, int x, int y)
{
    QColor colour = kText;
    const bool shootProof = service.compare(QLatin1String("ShootProof"), Qt::CaseInsensitive) == 0;
    const QImage folder = PictureResources::picture(QStringLiteral("galleryfolder"));
    const QImage folderBlue = PictureResources::picture(QStringLiteral("galleryfolderblue"));
    const QImage gallery = PictureResources::picture(QStringLiteral("gallery"));
    const QImage galleryBlue = PictureResources::picture(QStringLiteral("galleryblue"));
    if (folder.isNull() || folderBlue.isNull() || gallery.isNull() || galleryBlue.isNull())
        return;
    const int textOffset = std::max(folder.width(), gallery.width()) + 5;
    if (folderRow && column != 0)
        return;
    // The row kind's own pair, and the other kind's plain picture.
    const bool drawsFolder = folderRow != shootProof;
    const QImage& plain = drawsFolder ? folder : gallery;
    const QImage& blue = drawsFolder ? folderBlue : galleryBlue;
    const QImage& other = drawsFolder ? gallery : folder;
    int left = x;
    if (plain.width() < other.width())
        left = int(x + (other.width() - plain.width()) / 2.0);
    const QImage& picture = selected ? blue : plain;
    if (selected)
        colour = widgetTheme().vqbrandcolor;
    const int top = int(y - picture.height() / 2.0 - 5);
    painter.drawImage(QPoint(left, top), picture);
    painter.setPen(colour);
    painter.drawText(QPoint(x + textOffset, y), text);
}

void GalleryTreePainter::paintStatus(QPainter& painter, const QString& text, const QRect& cell, int x)
{
    QFont font = painter.font();
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(kText);
    // In line with the rows' names, with nothing where their pictures are.
    const int offset = std::max(PictureResources::picture(QStringLiteral("galleryfolder")).width(),
                                PictureResources::picture(QStringLiteral("gallery")).width()) + 5;
    const QRect area(x + offset, cell.top(), cell.right() - x - offset, cell.height());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void GalleryTreePainter::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    paintBackground(*painter, option.rect, true);
    const bool folderRow = index.siblingAtColumn(0).data(Qt::UserRole).typeId() == QMetaType::QJsonObject;
    const bool selected = option.state & QStyle::State_Selected;
    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);
    const int x = option.rect.left() + 4;
    const int y = option.rect.top() + (option.rect.height() + metrics.ascent() - metrics.descent()) / 2;
    if (index.siblingAtColumn(0).data(GalleryTreeList::kStatusRole).toBool()) {
        // A status row tells the tree's state: it is no gallery and gets no
        // gallery's picture.
        if (index.column() == 0)
            paintStatus(*painter, index.data(Qt::DisplayRole).toString(), option.rect, x);
        painter->restore();
        return;
    }
    paintText(*painter, m_service ? m_service() : QString(), folderRow, index.column(), selected,
              index.data(Qt::DisplayRole).toString(), x, y);
    painter->restore();
}
