#pragma once
// The windows the menu bar opens that live in layers above the main window
// (the about box, the shortcut card, the catalogue download, the hand-off to
// the sibling blog tool). Each layer installs how its window opens when the
// program starts; an entry whose opener is missing stays greyed.
#include <functional>

class WindowMain;

struct MenuOpeners {
    std::function<void(WindowMain*)> about;                   // Help › About Folvane
    std::function<void(WindowMain*)> shortcutKeys;            // Help › Shortcut Keys
    std::function<void(WindowMain*)> downloadAlbumCompanies;  // File › Download Album Companies
    std::function<void(WindowMain*)> sendToPindral;           // File › Send To Pindral...
};
