// The main window's menus: the binding of every entry to its handler, the
// menu state by view, and the "Open Recent" submenu.
#include "app/AppContext.h"
#include "editor/ccZeel.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/ModalQuit.h"
#include "mainwindow/WindowMainHost.h"
#include "mainwindow/OpenRecentMenuItem.h"
#include "mainwindow/WindowMain.h"
#include "prefs/Preferences.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>

#include <algorithm>
#include <QPointer>

namespace {

using Plain = bool (WindowMain::*)();
using Indexed = bool (WindowMain::*)(int);

struct Binding {
    const char* entry;
    const char* handler;
    Plain plain;
    Indexed indexed;
};

#define FOLVANE_BIND(Name) {#Name, "_" #Name "_Action", &WindowMain::_##Name##_Action, nullptr}
#define FOLVANE_BIND_INDEXED(Name) {#Name, "_" #Name "_Action", nullptr, &WindowMain::_##Name##_Action}

// In menu order. Quit, Delete, Group, Ungroup, the empty Help entry, the
// hidden entry, the menus and the separators have no handler.
const Binding kBindings[] = {
    FOLVANE_BIND(FileNew),
    FOLVANE_BIND(Open),
    FOLVANE_BIND(OpenRecent),
    FOLVANE_BIND_INDEXED(CloseProject),
    FOLVANE_BIND(SaveProject),
    FOLVANE_BIND(SaveAsProject),
    FOLVANE_BIND(FileImport),
    FOLVANE_BIND(FileChangeAlbumSize),
    FOLVANE_BIND(PindralItem),
    FOLVANE_BIND(GalleryItem),
    FOLVANE_BIND(DownloadAlbumCompanies),
    FOLVANE_BIND(SettingsPreferences),
    FOLVANE_BIND(EditUndo),
    FOLVANE_BIND(EditRedo),
    FOLVANE_BIND(EditCut),
    FOLVANE_BIND(EditCopy),
    FOLVANE_BIND(EditPaste),
    FOLVANE_BIND(EditSelectAll),
    FOLVANE_BIND(ArrangeMixItUp),
    FOLVANE_BIND_INDEXED(MenuItemCenterWest),
    FOLVANE_BIND_INDEXED(MenuItemCenterEast),
    FOLVANE_BIND(MenuItemCenter),
    FOLVANE_BIND(MenuItemForward),
    FOLVANE_BIND(MenuItemFront),
    FOLVANE_BIND(MenuItemBackward),
    FOLVANE_BIND(MenuItemBack),
    FOLVANE_BIND(ArrangeMovetoleftedge),
    FOLVANE_BIND(ArrangeMoveToTopEdge),
    FOLVANE_BIND(ArrangeMovetobottomedge),
    FOLVANE_BIND(ArrangeMovetorightedge),
    FOLVANE_BIND(ArrangeFillPageWidth),
    FOLVANE_BIND(ArrangeFillSpreadWidth),
    FOLVANE_BIND(ArrangeBleedToPage),
    FOLVANE_BIND(ArrangeBleedToSpread),
    FOLVANE_BIND(HelpAbout),
    FOLVANE_BIND(HelpOnlineHelp),
    FOLVANE_BIND(HelpSoftwareUpdate),
    FOLVANE_BIND(sendSettings),
    FOLVANE_BIND_INDEXED(ShortcutKeys),
};

#undef FOLVANE_BIND
#undef FOLVANE_BIND_INDEXED

// The entries the view rule sets, in its order (menu, entry).
const char* const kViewRule[][2] = {
    {"FileMenu", "FileImport"},
    {"FileMenu", "SaveProject"},
    {"FileMenu", "SaveAsProject"},
    {"FileMenu", "FileChangeAlbumSize"},
    {"FileMenu", "PindralItem"},
    {"ArrangeMenu", "MenuItemCenter"},
    {"ArrangeMenu", "MenuItemCenterWest"},
    {"ArrangeMenu", "MenuItemCenterEast"},
    {"ArrangeMenu", "MenuItemBack"},
    {"ArrangeMenu", "MenuItemBackward"},
    {"ArrangeMenu", "MenuItemForward"},
    {"ArrangeMenu", "MenuItemFront"},
    {"ArrangeMenu", "ArrangeBleedToPage"},
    {"ArrangeMenu", "ArrangeBleedToSpread"},
    {"ArrangeMenu", "ArrangeFillPageWidth"},
    {"ArrangeMenu", "ArrangeFillSpreadWidth"},
    {"ArrangeMenu", "ArrangeMixItUp"},
    {"ArrangeMenu", "ArrangeMovetobottomedge"},
    {"ArrangeMenu", "ArrangeMovetoleftedge"},
    {"ArrangeMenu", "ArrangeMovetorightedge"},
    {"ArrangeMenu", "ArrangeMoveToTopEdge"},
    {"EditMenu", "SettingsPreferences"},
    {"EditMenu", "EditUndo"},
    {"EditMenu", "EditRedo"},
    {"EditMenu", "EditCopy"},
    {"EditMenu", "EditPaste"},
    {"EditMenu", "EditCut"},
    {"EditMenu", "EditSelectAll"},
    {"EditMenu", "EditClear"},
};

// The direct entry of a menu by name (the rule reaches entries through
// their menu).
QAction* child(QMenu* menu, const char* name)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

} // namespace

void WindowMain::AddMenuHandlers()
{
    for (const Binding& b : kBindings) {
        QAction* entry = m_menus->item(QString::fromLatin1(b.entry));
        if (!entry)
            continue;
        const QString handler = QString::fromLatin1(b.handler);
        const Plain plain = b.plain;
        const Indexed indexed = b.indexed;
        connect(entry, &QAction::triggered, this, [this, entry, handler, plain, indexed] {
            // The refresh before every choice: the entry may have been
            // greyed since the menu was last shown.
            const int index = entry->property(MainMenuBar::kIndex).toInt();
            if (menuCommandWatch && !menuCommandWatch(handler, index))
                return;
            // Close Project without an album does nothing: it never ends the
            // program (Quit does).
            indexed ? (this->*indexed)(index) : (this->*plain)();
        });
    }
    // Quit is the desktop's own command: the window closes (through its
    // close guard, which stops a zeel run as its Cancel does and asks about
    // unsaved changes) and the program with it. Its shortcut works from
    // every window of the program, the zeel progress window and the
    // floating ones included, not only from this one.
    if (QAction* quit = m_menus->item(QStringLiteral("FileQuit"))) {
        quit->setShortcutContext(Qt::ApplicationShortcut);
        connect(quit, &QAction::triggered, this, &QWidget::close);
        // Also while a window holds this one (the proofing window, a
        // dialog), where the shortcut and the close box reach nobody.
        m_modalQuit = new ModalQuit(this, quit->shortcut(), [quit = QPointer<QAction>(quit)] {
            if (quit)
                quit->trigger();
        });
        m_modalQuit->showWaitWith(
            [this](const QString& text, std::function<void()> takeBack) -> std::unique_ptr<QObject> {
                return m_host ? m_host->showQuitWait(text, std::move(takeBack)) : nullptr;
            });
    }
    m_shownEntries.arrange = ArrangeMenu() ? ArrangeMenu()->menuAction() : nullptr;
    for (const auto& row : kViewRule)
        if (QAction* entry = child(menuNamed(QString::fromLatin1(row[0])), row[1]))
            m_shownEntries.viewRule.emplace_back(entry);
    const std::pair<const char*, std::function<void(WindowMain*)> MenuOpeners::*> openerEntries[] = {
        {"HelpAbout", &MenuOpeners::about},
        {"ShortcutKeys", &MenuOpeners::shortcutKeys},
        {"DownloadAlbumCompanies", &MenuOpeners::downloadAlbumCompanies},
        {"PindralItem", &MenuOpeners::sendToPindral},
    };
    for (const auto& [name, opener] : openerEntries)
        if (QAction* entry = m_menus->item(QString::fromLatin1(name)))
            m_shownEntries.openers.emplace_back(entry, opener);
    // The state follows the view whenever a menu opens.
    for (const char* name : {"FileMenu", "EditMenu", "ArrangeMenu", "HelpMenu"})
        if (QMenu* menu = m_menus->menu(QString::fromLatin1(name)))
            connect(menu, &QMenu::aboutToShow, this, &WindowMain::showhidemenuItems);
    // Qt runs a shortcut without a menu refresh: the state is recomputed
    // before every shortcut the application sees.
    qApp->installEventFilter(this);
}

void WindowMain::quitAsTheDesktopAsks()
{
    m_desktopQuits = true;
    // A window hidden while another stands in for it closes as it is.
    if (m_modalQuit && isVisible())
        m_modalQuit->quitFromTheDesktop();
    else
        close();
}

void WindowMain::showhidemenuItems()
{
    if (!m_menus)
        return;
    const bool greyed = ccState.compare(QLatin1String("ZuvoDivi"), Qt::CaseInsensitive) == 0
        || ccState.compare(QLatin1String("Settings"), Qt::CaseInsensitive) == 0;
    // Each entry is set once, to what the rules make of it in turn (its
    // automatic flag, the view rule, the Arrange menu greyed with it, and
    // an opener not installed): an entry set back and forth would have the
    // bar laid out anew at every key.
    const auto ruled = [](const std::vector<QPointer<QAction>>& entries, const QAction* action) {
        return std::any_of(entries.cbegin(), entries.cend(), [action](const QPointer<QAction>& e) { return e == action; });
    };
    for (const auto& [action, automatic] : m_menus->autoEnabled()) {
        if (!action)
            continue;
        bool enabled = ruled(m_shownEntries.viewRule, action) ? !greyed : automatic;
        if (greyed && action == m_shownEntries.arrange)
            enabled = false;
        // Entries whose windows live in layers that have not installed them.
        for (const auto& [entry, opener] : m_shownEntries.openers)
            if (entry == action && !(m_menuOpeners.*opener))
                enabled = false;
        action->setEnabled(enabled);
    }
}

void WindowMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showhidemenuItems();
}

bool WindowMain::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    // Back from the file manager, say: photos of the spread shown deleted or
    // moved meanwhile show as missing once the look at their files beside
    // the window answers, a share asleep holding that look alone (the
    // other spreads' are found when shown or zeeled, without a look at every
    // file of a long album at each activation).
    if (event->type() == QEvent::WindowActivate && CCZeel1()) {
        CCZeel1()->photosMayHaveChanged();
        CCZeel1()->readPhotosToGiveBackAhead();
    }
    if (event->type() == QEvent::WindowActivate && currentProject && CCZeel1() && ccState == QLatin1String("Folvane"))
        CCZeel1()->findPhotosGone(false);
    return handled;
}

bool WindowMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && isActiveWindow())
        showhidemenuItems();
    return QMainWindow::eventFilter(watched, event);
}

void WindowMain::setupRecentMenu()
{
    QMenu* recent = OpenRecent();
    if (!recent)
        return;
    const QList<QAction*> old = recent->actions();
    for (int i = old.size() - 1; i >= 0; --i) {
        recent->removeAction(old[i]);
        old[i]->deleteLater();
    }
    if (!appContext().prefs)
        return;
    // Newest first: the list runs oldest first, the Desktop's autosave
    // copies last.
    const QStringList list = appContext().prefs->getRecentProjects();
    for (int i = list.size() - 1; i >= 0; --i)
        recent->addAction(new OpenRecentMenuItem(list[i], this, recent));
}
