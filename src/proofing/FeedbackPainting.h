#pragma once
// Drawing one cell of the client-feedback list: a light background with a
// separator line along the top of each row, an icon for the kind of row
// (for a comment, whether the photographer has read it), the row's text on a
// first line and a small second line with the spread and a short date. No
// selection highlight: the selected row only has darker text. Rendering
// only (QtGui), so it draws into a QImage as well as into the list.
#include "proofing/FeedbackRow.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QSize>

class QPainter;

namespace FeedbackPainting {

// The four named pictures, drawn at their own size.
struct Icons {
    QImage unreadComment; // "galvonotification"
    QImage readComment;   // "galvonotificationread"
    QImage approval;      // "galvo"
    QImage signIn;        // "galvologin"
};

struct Cell {
    QSize size;
    // The text position the list gives the cell: the two lines sit half a
    // line height above and below it.
    int textY = 0;
    int defaultRowHeight = 49; // also the width of the icon column
    bool selected = false;
    int regularTextSize = 11;  // App.FontSizeRegular
    int secondLineTextSize = 9;
};

// The background of a cell; row is null for the empty area below the rows.
void paintBackground(QPainter& g, const QSize& cell, const FeedbackRow* row);
// The text pass of a row's cell, in the painter's current font (the list's).
void paintText(QPainter& g, const Cell& cell, const FeedbackRow& row, const Icons& icons, const QDateTime& today,
               const QLocale& locale = QLocale::system());

// The icon a row shows, or a null image.
QImage iconFor(const FeedbackTag& tag, const Icons& icons);

} // namespace FeedbackPainting
