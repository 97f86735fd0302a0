#include "albums/NotificationList.h"

#include "albums/AlbumPictures.h"
#include "proofing/NotificationPainting.h"
#include "widgets/WidgetEnvironment.h"

#include <QFontMetrics>
#include <QPainter>

NotificationList::NotificationList(QWidget* parent)
    : FeedbackList(parent)
{
    rowHeight = 50;
    icons = {AlbumPictures::namedPicture("galvonotification"), AlbumPictures::namedPicture("galvonotificationread"),
             AlbumPictures::namedPicture("galvo"), AlbumPictures::namedPicture("galvologin")};
}

void NotificationList::paintCell(QPainter& g, const QRect& cell, int row) const
{
    NotificationPainting::Cell c;
    c.size = cell.size();
    c.selected = row == currentRow();
    c.regularTextSize = widgetTheme().FontSizeRegular;
    c.textColor = widgetTheme().dayModeTextColor;
    const QFontMetrics metrics = g.fontMetrics();
    c.textY = (cell.height() + metrics.ascent() - metrics.descent()) / 2;
    NotificationPainting::paint(g, c, rowAt(row), icons, today);
}
