#include "mainwindow/MenuBar1.h"

#include "mainwindow/MenuTables.h"

#include <QMenu>
#include <QPointer>

namespace {
QAction::MenuRole roleOf(MenuTables::Role role)
{
    switch (role) {
    case MenuTables::Role::About:
        return QAction::AboutRole;
    case MenuTables::Role::Preferences:
        return QAction::PreferencesRole;
    case MenuTables::Role::Quit:
        return QAction::QuitRole;
    case MenuTables::Role::Item:
        break;
    }
    // Never moved by a guess from its caption.
    return QAction::NoRole;
}
} // namespace

MainMenuBar::MainMenuBar(QWidget* parent) : QMenuBar(parent)
{
    setObjectName(QStringLiteral("MenuBar1"));
    // Menus stay in this bar on every desktop.
    setNativeMenuBar(false);
    FileMenu();
    EditMenu();
    ArrangeMenu();
    HelpMenu();
}

void MainMenuBar::FileMenu() { buildMenu(0); }
void MainMenuBar::EditMenu() { buildMenu(1); }
void MainMenuBar::ArrangeMenu() { buildMenu(2); }
void MainMenuBar::HelpMenu() { buildMenu(3); }

void MainMenuBar::buildMenu(int table)
{
    const MenuTables::Menu& def = MenuTables::menus().at(table);
    QMenu* menu = addMenu(QString::fromLatin1(def.caption));
    menu->setObjectName(QString::fromLatin1(def.name));
    menu->menuAction()->setObjectName(QString::fromLatin1(def.name));
    menu->menuAction()->setProperty(kAutoEnable, true);
    m_autoEnabled.emplace_back(menu->menuAction(), true);
    menu->menuAction()->setProperty(kIndex, -1);
    for (const MenuTables::Entry& e : def.entries) {
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromUtf8(e.caption);
        QAction* action = nullptr;
        if (name == QLatin1String("OpenRecent")) {
            // The one entry with children: the recent projects go under it.
            QMenu* sub = new QMenu(caption, menu);
            sub->setObjectName(name);
            action = sub->menuAction();
        } else {
            // A caption of "-" makes a separator, which shows no text.
            const bool separator = caption == QLatin1String("-");
            action = new QAction(separator ? QString() : caption, menu);
            action->setSeparator(separator);
        }
        action->setObjectName(name);
        action->setMenuRole(roleOf(e.role));
        action->setProperty(kAutoEnable, e.autoEnable);
        m_autoEnabled.emplace_back(action, e.autoEnable);
        action->setProperty(kIndex, e.index);
        action->setVisible(e.shown);
        action->setShortcut(MenuTables::shortcut(QString::fromLatin1(e.shortcut)));
        findChild<QMenu*>(QString::fromLatin1(def.name), Qt::FindDirectChildrenOnly)->addAction(action);
    }
}

QMenu* MainMenuBar::menu(const QString& name) const
{
    return findChild<QMenu*>(name);
}

QAction* MainMenuBar::item(const QString& name, int index) const
{
    for (QAction* action : findChildren<QAction*>(name)) {
        if (index < 0 || action->property(kIndex).toInt() == index)
            return action;
    }
    return nullptr;
}

MainMenuBar* MenuBar1()
{
    static QPointer<MainMenuBar> bar;
    if (!bar)
        bar = new MainMenuBar();
    return bar;
}
