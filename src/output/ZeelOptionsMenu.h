#pragma once
// The cog button's pop-up: built once, its marks set from the settings
// before every showing, the choice applied through ZeelOptions.
#include "output/ZeelOptions.h"

#include <QMenu>
#include <QPoint>

class ZeelOptionsMenu : public QMenu {
    Q_OBJECT
public:
    explicit ZeelOptionsMenu(QWidget* parent = nullptr);

    // Sets the marks; the caller then shows the menu (exec at the pointer).
    void refreshMarks(const Preferences& prefs, bool zeelEntireAlbum);
    // Shows the menu at `where` and applies the choice; false when the
    // menu was dismissed (nothing written). `rtzeelas` receives the mode
    // for the open album.
    bool choose(const QPoint& where, ZeelOptions::EditorChoice& editor, Preferences& prefs, QString* rtzeelas);
};
