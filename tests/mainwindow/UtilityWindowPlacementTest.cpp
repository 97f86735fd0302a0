// The small windows of the File and Help menus open centred on the main
// window, not in a corner of the screen.
#include "MenuFixture.h"

#include "mainwindow/UtilityWindowOpeners.h"
#include "mainwindow/WindowAboutAlt.h"
#include "mainwindow/WindowDownloadAlbumCompanies.h"
#include "mainwindow/WindowShortcuts.h"
#include "update/WindowUpdateManual.h"

#include <QAction>
#include <QScreen>

namespace {

class UtilityWindowPlacement : public MenuFixture {};

TEST_F(UtilityWindowPlacement, EachMenuWindowOpensCentredOnTheMainWindow)
{
    openWindow();
    installUtilityWindowOpeners(window->menuOpeners());
    window->showhidemenuItems();
    // The main window's middle on the middle of the screen, so that every
    // window fits where it is centred.
    const QRect screen = window->screen()->availableGeometry();
    window->move(screen.center() - QPoint(window->frameGeometry().width() / 2, window->frameGeometry().height() / 2));
    QApplication::processEvents();
    const QPoint middle = window->frameGeometry().center();

    struct Entry {
        const char* name;
        QAction* action;
    };
    const Entry entries[] = {
        {"About", window->HelpAbout()},
        {"Shortcut Keys", window->ShortcutKeys()},
        {"Software Update", window->HelpSoftwareUpdate()},
        {"Download Album Companies", window->DownloadAlbumCompanies()},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        ASSERT_NE(entry.action, nullptr);
        const QWidgetList before = QApplication::topLevelWidgets();
        entry.action->trigger();
        QApplication::processEvents();
        QWidget* opened = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible()
                && (qobject_cast<WindowAboutAlt*>(w) || qobject_cast<WindowShortcuts*>(w)
                    || qobject_cast<WindowUpdateManual*>(w) || qobject_cast<WindowDownloadAlbumCompanies*>(w)))
                opened = w;
        ASSERT_NE(opened, nullptr);
        const QRect frame = opened->frameGeometry();
        EXPECT_LE(std::abs(frame.center().x() - middle.x()), 3) << frame.x() << "," << frame.y();
        EXPECT_LE(std::abs(frame.center().y() - middle.y()), 3) << frame.x() << "," << frame.y();
        opened->close();
        delete opened;
    }
}

} // namespace
