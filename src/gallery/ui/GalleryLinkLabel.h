#pragma once
// A small text link of the gallery panels ("Refresh gallery", "Unlink"): it
// turns the brand colour while the pointer is over it and the light text
// colour once the pointer has left, and acts on the release that follows a
// press on it.
#include "widgets/ZSLabelStandardSmall.h"

class GalleryLinkLabel : public ZSLabelStandardSmall {
    Q_OBJECT
public:
    explicit GalleryLinkLabel(QWidget* parent = nullptr);

signals:
    void MouseUp();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};
