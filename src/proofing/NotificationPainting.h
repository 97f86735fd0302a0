#pragma once
// Drawing one cell of the home screen's proofing notifications: a light
// background with a separator along the top (none for the not-synced row),
// the message rows as plain text from the left edge, and for the other rows
// the icon of their kind, the text beside it and a small second line with
// the spread and a short date. No selection highlight: the selected row
// only has darker text. Rendering only (QtGui), so it draws into a QImage.
#include "proofing/FeedbackPainting.h"

namespace NotificationPainting {

struct Cell {
    QSize size;
    int textY = 0;          // the list's own text baseline for the cell
    bool selected = false;
    int regularTextSize = 11;
    int secondLineTextSize = 9;
    int defaultRowHeight = 50; // the width a line gives up for the icon column
    QColor textColor = QColor(0x42, 0x42, 0x42);
};

// "This album isn't synced to Galvorin yet...", "No new comments" or
// "No internet connection...".
bool isMessage(const QString& text);

void paint(QPainter& g, const Cell& cell, const FeedbackRow* row, const FeedbackPainting::Icons& icons,
           const QDateTime& today, const QLocale& locale = QLocale::system());

} // namespace NotificationPainting
