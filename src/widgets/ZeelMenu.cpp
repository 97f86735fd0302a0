#include "widgets/ZeelMenu.h"

#include "widgets/MenuPopUp.h"

ZeelMenu::ZeelMenu(QWidget* parent)
    : QMenu(parent)
{
    connect(this, &QMenu::triggered, this, [this](QAction* item) { Action(item); });
}

QAction* ZeelMenu::Append(const QString& text)
{
    QAction* item = addAction(text);
    item->setCheckable(true);
    return item;
}

QAction* ZeelMenu::Item(int index) const
{
    const QList<QAction*> items = actions();
    return index >= 0 && index < items.size() ? items.at(index) : nullptr;
}

QAction* ZeelMenu::PopUp()
{
    return MenuPopUp::popUp(*this);
}

bool ZeelMenu::Action(QAction*)
{
    return false;
}
