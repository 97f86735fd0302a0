#include "mainwindow/UtilityWindowOpeners.h"

#include "mainwindow/MenuOpeners.h"
#include "mainwindow/WindowAboutAlt.h"
#include "mainwindow/WindowDownloadAlbumCompanies.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/WindowShortcuts.h"

void installUtilityWindowOpeners(MenuOpeners& openers)
{
    openers.about = [](WindowMain*) { WindowAboutAlt::open(); };
    openers.shortcutKeys = [](WindowMain*) { WindowShortcuts::open(); };
    openers.downloadAlbumCompanies = [](WindowMain* window) {
        WindowDownloadAlbumCompanies::open(window ? window->host() : nullptr);
    };
}
