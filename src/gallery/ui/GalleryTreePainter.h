#pragma once
// Draws the cells of the gallery panel's tree in place of the list's own
// drawing: the light background with a separator line along each row's
// top, then a picture by the row's kind (folder: the first cell holds a JSON
// object; gallery: anything else) and the row's text, grey, or in the brand
// colour with the picture's blue variant when the row is selected. On a
// ShootProof account the two kinds swap their pictures. A status row
// ("Loading Galleries...") is its text alone, in italics. Rows are 30 pixels
// high. When one of the four pictures is missing the cells stay blank.
#include <QStyledItemDelegate>

#include <functional>

class GalleryTreePainter : public QStyledItemDelegate {
    Q_OBJECT
public:
    // service: the account's service name, empty when none.
    GalleryTreePainter(QObject* parent, std::function<QString()> service);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int kRowHeight = 30;

    // The background of a cell (JSONList_CellBackgroundPaint): false for
    // the area below the last row, which gets no line.
    static bool paintBackground(QPainter& painter, const QRect& cell, bool isRow);
    // The picture and text of a cell (JSONList_CellTextPaint); x and y are
    // the text's left edge and baseline.
    static void paintText(QPainter& painter, const QString& service, bool folderRow, int column, bool selected,
                          const QString& text, int x, int y);

    // A status row's text, italic and without a picture, from x.
    static void paintStatus(QPainter& painter, const QString& text, const QRect& cell, int x);

private:
    std::function<QString()> m_service;
};
