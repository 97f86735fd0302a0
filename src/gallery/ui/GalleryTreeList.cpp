#include "gallery/ui/GalleryTreeList.h"

#include <QHeaderView>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {
constexpr int kCellTagRole = Qt::UserRole;
constexpr int kRowTagRole = Qt::UserRole + 1;
constexpr int kFolderRole = Qt::UserRole + 2;

int depthOf(const QTreeWidgetItem* item)
{
    int depth = 0;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        ++depth;
    return depth;
}
} // namespace

GalleryTreeList::GalleryTreeList(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderHidden(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::Fixed);
    header()->resizeSection(1, 60);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setDragEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QTreeWidget::itemExpanded, this, &GalleryTreeList::onExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &GalleryTreeList::onCollapsed);
}

QTreeWidgetItem* GalleryTreeList::makeItem(const QString& text, bool folder) const
{
    auto* item = new QTreeWidgetItem(QStringList{text, QString()});
    item->setData(0, kFolderRole, folder);
    item->setChildIndicatorPolicy(folder ? QTreeWidgetItem::ShowIndicator
                                         : QTreeWidgetItem::DontShowIndicator);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

void GalleryTreeList::DeleteAllRows()
{
    m_last = nullptr;
    m_opening = nullptr;
    clear();
}

void GalleryTreeList::AddRow(const QString& text, const QString& secondColumn)
{
    QTreeWidgetItem* item = makeItem(text, false);
    item->setText(1, secondColumn);
    if (m_opening)
        m_opening->addChild(item);
    else
        addTopLevelItem(item);
    m_last = item;
}

void GalleryTreeList::AddStatusRow(const QString& text)
{
    QTreeWidgetItem* item = makeItem(text, false);
    item->setData(0, kStatusRole, true);
    item->setFlags(Qt::ItemIsEnabled);
    if (m_opening)
        m_opening->addChild(item);
    else
        addTopLevelItem(item);
    m_last = item;
}

bool GalleryTreeList::RowIsStatus(int row) const
{
    const QTreeWidgetItem* item = itemAtRow(row);
    return item && item->data(0, kStatusRole).toBool();
}

void GalleryTreeList::AddFolder(const QString& text)
{
    QTreeWidgetItem* item = makeItem(text, true);
    if (m_opening)
        m_opening->addChild(item);
    else
        addTopLevelItem(item);
    m_last = item;
}

void GalleryTreeList::insertItem(int index, int depth, QTreeWidgetItem* item)
{
    index = std::clamp(index, 0, ListCount());
    // The folder: the nearest row above the place at one level less.
    QTreeWidgetItem* folder = nullptr;
    if (depth > 0) {
        for (int k = index - 1; k >= 0; --k) {
            QTreeWidgetItem* above = itemAtRow(k);
            if (depthOf(above) == depth - 1) {
                folder = above;
                break;
            }
        }
    }
    // Its place among the folder's children: after those lying above.
    int position = 0;
    const int count = folder ? folder->childCount() : topLevelItemCount();
    while (position < count) {
        QTreeWidgetItem* sibling = folder ? folder->child(position) : topLevelItem(position);
        if (rowOf(sibling) >= index)
            break;
        ++position;
    }
    if (folder)
        folder->insertChild(position, item);
    else
        insertTopLevelItem(position, item);
    m_last = item;
}

void GalleryTreeList::InsertRow(int index, const QString& text, int depth)
{
    insertItem(index, depth, makeItem(text, false));
}

void GalleryTreeList::InsertFolder(int index, const QString& text, int depth)
{
    insertItem(index, depth, makeItem(text, true));
}

QTreeWidgetItem* GalleryTreeList::itemAtRow(int row) const
{
    if (row < 0)
        return nullptr;
    // Only open folders have children, so every item is a shown row.
    QTreeWidgetItemIterator it(const_cast<GalleryTreeList*>(this));
    for (int k = 0; *it; ++it, ++k)
        if (k == row)
            return *it;
    return nullptr;
}

int GalleryTreeList::rowOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return -1;
    QTreeWidgetItemIterator it(const_cast<GalleryTreeList*>(this));
    for (int k = 0; *it; ++it, ++k)
        if (*it == item)
            return k;
    return -1;
}

int GalleryTreeList::ListCount() const
{
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<GalleryTreeList*>(this)); *it; ++it)
        ++count;
    return count;
}

int GalleryTreeList::LastIndex() const
{
    return rowOf(m_last);
}

int GalleryTreeList::ListIndex() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : rowOf(selected.first());
}

void GalleryTreeList::setListIndex(int row)
{
    clearSelection();
    if (QTreeWidgetItem* item = itemAtRow(row)) {
        item->setSelected(true);
        setCurrentItem(item);
    }
}

QString GalleryTreeList::CellText(int row, int column) const
{
    const QTreeWidgetItem* item = itemAtRow(row);
    return item ? item->text(column) : QString();
}

void GalleryTreeList::setCellText(int row, int column, const QString& text)
{
    if (QTreeWidgetItem* item = itemAtRow(row))
        item->setText(column, text);
}

QVariant GalleryTreeList::CellTag(int row) const
{
    const QTreeWidgetItem* item = itemAtRow(row);
    return item ? item->data(0, kCellTagRole) : QVariant();
}

void GalleryTreeList::setCellTag(int row, const QVariant& tag)
{
    if (QTreeWidgetItem* item = itemAtRow(row))
        item->setData(0, kCellTagRole, tag);
}

QVariant GalleryTreeList::RowTag(int row) const
{
    const QTreeWidgetItem* item = itemAtRow(row);
    return item ? item->data(0, kRowTagRole) : QVariant();
}

void GalleryTreeList::setRowTag(int row, const QVariant& tag)
{
    if (QTreeWidgetItem* item = itemAtRow(row))
        item->setData(0, kRowTagRole, tag);
}

int GalleryTreeList::RowDepth(int row) const
{
    const QTreeWidgetItem* item = itemAtRow(row);
    return item ? depthOf(item) : 0;
}

bool GalleryTreeList::RowIsFolder(int row) const
{
    const QTreeWidgetItem* item = itemAtRow(row);
    return item && item->data(0, kFolderRole).toBool();
}

bool GalleryTreeList::Expanded(int row) const
{
    const QTreeWidgetItem* item = itemAtRow(row);
    return item && item->isExpanded();
}

void GalleryTreeList::setExpanded(int row, bool expanded)
{
    QTreeWidgetItem* item = itemAtRow(row);
    if (!item || !item->data(0, kFolderRole).toBool() || item->isExpanded() == expanded)
        return;
    item->setExpanded(expanded); // raises itemExpanded / itemCollapsed
}

int GalleryTreeList::getParentRow(int row) const
{
    const int depth = RowDepth(row);
    for (int k = row; k >= 0; --k)
        if (RowDepth(k) == depth - 1 && RowIsFolder(k))
            return k;
    return -1;
}

void GalleryTreeList::onExpanded(QTreeWidgetItem* item)
{
    if (!item || m_opening == item)
        return;
    QTreeWidgetItem* outer = m_opening;
    m_opening = item;
    emit expandRow(rowOf(item));
    m_opening = outer;
}

void GalleryTreeList::onCollapsed(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The folder's children go with their tags; its own row tag stays, so
    // opening it again needs no request.
    for (const QTreeWidgetItem* p = m_last ? m_last->parent() : nullptr; p; p = p->parent())
        if (p == item)
            m_last = nullptr;
    qDeleteAll(item->takeChildren());
    emit collapseRow(rowOf(item));
}
