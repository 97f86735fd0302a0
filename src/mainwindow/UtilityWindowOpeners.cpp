#include "mainwindow/UtilityWindowOpeners.h"

#include "mainwindow/MenuOpeners.h"
#include "mainwindow/WindowAboutAlt.h"
#include "mainwindow/WindowDownloadAlbumCompanies.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/WindowShortcuts.h"

void installUtilityWindowOpeners(MenuOpeners& openers)
{
    openers.about = [](WindowMain* window) { WindowAboutAlt::open(window); };
    openers.shortcutKeys = [](WindowMain* window) { WindowShortcuts::open(window); };
    openers.downloadAlbumCompanies = [](WindowMain* window) {
        WindowDownloadAlbumCompanies::open(window ? window->host() : nullptr, window);
    };
}
