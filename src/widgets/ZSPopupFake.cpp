#include "widgets/ZSPopupFake.h"

#include <QMouseEvent>

ZSPopupFake::ZSPopupFake(QWidget* parent)
    : PopupLook(parent)
{
}

void ZSPopupFake::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown();
    event->ignore();
}
