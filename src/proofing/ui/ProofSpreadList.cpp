#include "proofing/ui/ProofSpreadList.h"

#include "proofing/ProofSpreadCell.h"
#include "widgets/WidgetEnvironment.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cmath>

namespace {

const QColor kCell(0xF2, 0xF2, 0xF2);
const QColor kSeparator(0xD9, 0xD9, 0xD9);
const QColor kLabel(0x66, 0x66, 0x66);
constexpr int kLabelSize = 11;

class SpreadCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect cell = option.rect;
        painter->save();
        painter->fillRect(cell, kCell);
        painter->setPen(kSeparator);
        painter->drawLine(cell.left(), cell.bottom(), cell.right() + 1, cell.bottom());
        if (index.column() == 0) {
            const QImage picture = index.data(Qt::UserRole).value<QImage>();
            const QRect target = ProofSpreadCell::thumbnailRect(picture.size(), widgetRetina(), cell.size());
            if (!picture.isNull() && !target.isEmpty()) {
                painter->setRenderHint(QPainter::SmoothPixmapTransform);
                painter->drawImage(target.translated(cell.topLeft()), picture);
            }
        } else {
            QFont font = option.font;
            font.setPointSize(kLabelSize);
            painter->setFont(font);
            painter->setPen(kLabel);
            const int th = painter->fontMetrics().height();
            const int baseline = static_cast<int>(std::trunc(th + (cell.height() - th) / 2.0));
            painter->drawText(cell.left(), cell.top() + baseline - painter->fontMetrics().descent(),
                              index.data(Qt::DisplayRole).toString());
        }
        painter->restore();
    }
};

} // namespace

ProofSpreadList::ProofSpreadList(QWidget* parent)
    : QTableWidget(0, 2, parent)
{
    setItemDelegate(new SpreadCellDelegate(this));
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(70);
    setColumnWidth(0, 200);
    setColumnWidth(1, 100);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    QPalette p = palette();
    p.setColor(QPalette::Base, kCell);
    setPalette(p);
}

void ProofSpreadList::addSpreadRow(const QImage& thumbnail, const QString& label)
{
    const int row = rowCount();
    insertRow(row);
    auto* picture = new QTableWidgetItem();
    picture->setData(Qt::UserRole, thumbnail);
    setItem(row, 0, picture);
    setItem(row, 1, new QTableWidgetItem(label));
}
