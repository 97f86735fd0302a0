#pragma once
// The gallery panel's tree of folders and galleries (JSONList), addressed
// as flat rows: row 0 is the top, a folder's children lie directly below
// it one level deeper. Folders are made closed; only an open folder has
// children, because closing one deletes them (its row tag stays). Opening
// a folder, by the user or by code, raises expandRow once, and rows
// appended meanwhile become that folder's children.
//
// Each row carries a first-cell tag (a folder's QJsonObject, an upload
// target's text, or nothing) and a row tag (a folder's listing as the
// service returned it, or nothing).
#include <QTreeWidget>
#include <QVariant>

class GalleryTreeList : public QTreeWidget {
    Q_OBJECT
public:
    explicit GalleryTreeList(QWidget* parent = nullptr);

    void DeleteAllRows();
    void AddRow(const QString& text, const QString& secondColumn = QString());
    void AddFolder(const QString& text);
    // A row of text only that tells the tree's state: it carries no tag and
    // cannot be selected.
    void AddStatusRow(const QString& text);
    bool RowIsStatus(int row) const;
    // The role that marks a status row in the first column.
    static constexpr int kStatusRole = Qt::UserRole + 3;
    // At flat index `index` (ListCount() appends) with the given depth; the
    // row's folder is the nearest row above at depth - 1.
    void InsertRow(int index, const QString& text, int depth);
    void InsertFolder(int index, const QString& text, int depth);

    int ListCount() const;
    int LastIndex() const; // the row added or inserted last, -1 when gone
    int ListIndex() const; // the selected row, -1 when none
    void setListIndex(int row);

    QString CellText(int row, int column = 0) const;
    void setCellText(int row, int column, const QString& text);
    QVariant CellTag(int row) const;
    void setCellTag(int row, const QVariant& tag);
    QVariant RowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);
    int RowDepth(int row) const;
    bool RowIsFolder(int row) const;
    bool Expanded(int row) const;
    void setExpanded(int row, bool expanded);

    // The folder row holding `row`: the nearest row above at one level less
    // that is a folder; -1 for a top-level row.
    int getParentRow(int row) const;

    QTreeWidgetItem* itemAtRow(int row) const;
    int rowOf(const QTreeWidgetItem* item) const;

signals:
    void expandRow(int row);
    void collapseRow(int row);

private:
    QTreeWidgetItem* makeItem(const QString& text, bool folder) const;
    void insertItem(int index, int depth, QTreeWidgetItem* item);
    void onExpanded(QTreeWidgetItem* item);
    void onCollapsed(QTreeWidgetItem* item);

    QTreeWidgetItem* m_last = nullptr;
    QTreeWidgetItem* m_opening = nullptr; // the folder whose expandRow runs
};
