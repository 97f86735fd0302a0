#include "prefs/ui/Anchors.h"

#include <QWidget>

void Anchors::place(QWidget* control, QRect design, int edges)
{
    control->setGeometry(design);
    m_items.append({control, design, edges});
}

void Anchors::apply(QSize holderSize) const
{
    const int dx = holderSize.width() - m_design.width();
    const int dy = holderSize.height() - m_design.height();
    for (const Item& item : m_items) {
        QRect r = item.design;
        if (item.edges & Right) {
            if (item.edges & Left)
                r.setWidth(r.width() + dx);
            else
                r.moveLeft(r.left() + dx);
        }
        if (item.edges & Bottom) {
            if (item.edges & Top)
                r.setHeight(r.height() + dy);
            else
                r.moveTop(r.top() + dy);
        }
        item.control->setGeometry(r);
    }
}
