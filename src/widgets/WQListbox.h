#pragma once
// A list box with row colours of its own: it paints every cell's
// background (selectionColor on selected rows, bgcolor elsewhere) and text
// (white on selected rows, txtColor elsewhere) itself, after offering each
// cell to its window, which may draw it its own way. It opens without a
// border and without a focus ring.
#include <QColor>
#include <QListWidget>
#include <functional>

class QPainter;

class WQListbox : public QListWidget {
    Q_OBJECT
public:
    explicit WQListbox(QWidget* parent = nullptr);

    QColor bgcolor = QColor(0xFF, 0xFF, 0xFF);
    QColor selectionColor = QColor(0x99, 0x99, 0x99);
    QColor txtColor = QColor(0, 0, 0);

    // The window's say in a cell's painting. The painter's origin is the
    // cell's top left corner and its pen and brush are already in the
    // colour the list box would use; true means the window has done it.
    std::function<bool(QPainter& g, const QSize& cell, int row, int column)> CellBackgroundPaint;
    std::function<bool(QPainter& g, const QSize& cell, int row, int column, int x, int y)> CellTextPaint;

    bool Border() const { return frameShape() != QFrame::NoFrame; }
    void setBorder(bool border);
    bool UseFocusRing() const { return testAttribute(Qt::WA_MacShowFocusRect); }
    void setUseFocusRing(bool use);

    QString Cell(int row, int column) const;
    bool Selected(int row) const;

    // Paints one cell: its background, then its text.
    void paintCell(QPainter& g, const QRect& cell, int row, int column);

signals:
    void Open();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
