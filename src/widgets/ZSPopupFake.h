#pragma once
// Looks and hovers like ZSPopup but makes no menu: a click only raises
// MouseDown, and the owner shows a list of its own and sets the text.
#include "widgets/PopupLook.h"

class ZSPopupFake : public PopupLook {
    Q_OBJECT
public:
    explicit ZSPopupFake(QWidget* parent = nullptr);

signals:
    void MouseDown();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
