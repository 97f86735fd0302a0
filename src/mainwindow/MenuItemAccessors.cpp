#include "mainwindow/MenuItemAccessors.h"

#include "app/Exceptions.h"
#include "mainwindow/MenuBar1.h"

#include <QMenu>

QAction* MenuItemAccessors::menuItem(const QString& name, int index) const
{
    MainMenuBar* bar = menuBarOfWindow();
    if (!bar)
        throw NilObjectException(QStringLiteral("The window has no menu bar."));
    return bar->item(name, index);
}

QMenu* MenuItemAccessors::menuNamed(const QString& name) const
{
    MainMenuBar* bar = menuBarOfWindow();
    if (!bar)
        throw NilObjectException(QStringLiteral("The window has no menu bar."));
    return bar->menu(name);
}
