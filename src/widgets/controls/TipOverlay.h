#pragma once
// The borderless window of a first-run tip: the bubble picture prepared by
// the application, shown at a screen position. A release on the OK button
// closes it; a release on the link opens the linked page (web addresses
// only) and leaves the tip open. A tip belongs to the view, the album or the
// gesture it was shown for: whoever ends those closes the tips still open.
#include "app/FirstRunTips.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

class TipOverlay : public QWidget {
    Q_OBJECT
public:
    explicit TipOverlay(QWidget* parent = nullptr);

    qint64 buttonHeight = 0;
    qint64 buttonWidth = 0;
    qint64 buttonX = 0;
    qint64 buttonY = 0;
    qint64 linkHeight = 0;
    qint64 linkWidth = 0;
    qint64 linkX = 0;
    qint64 linkY = 0;
    QString urlString;

    // The bubble, drawn at the display scale (its pixels / scale = points).
    void setPicture(const QImage& picture, double scale);
    // The texts drawn over the picture, boxes in the window's points.
    void setTexts(const QList<Globals::TipText>& texts);
    // Shows the tip with its top-left corner at (x, y) on the screen, size in
    // points.
    void showAt(int x, int y, int width, int height);

    // Closes every tip still open.
    static void closeAll();
    // The tips open now.
    static int openCount();

    // The mouse reports of the overlay, in the overlay's points.
    bool MouseDown(int x, int y);
    bool MouseUp(int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    QList<Globals::TipText> m_texts;
};
