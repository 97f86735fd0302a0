#pragma once
// The cog button's choices for the next run: whole album or this spread,
// spreads or pages, and whether the album starts on a right page. The
// marks are derived afresh from the settings each time; a choice is
// applied to the editor's fields and the settings, which are saved at once.
#include <QString>
#include <QStringList>

class Preferences;

namespace ZeelOptions {

// The menu's captions in order; "-" is a separator.
QStringList captions();

struct Marks {
    bool entireAlbum = true;
    bool thisSpreadOnly = false;
    bool spreads = true;
    bool pages = false;
    bool startRight = false;
};
Marks marks(const Preferences& prefs, bool zeelEntireAlbum);
bool markFor(const Marks& marks, const QString& caption);

// What the editor holds and the menu changes.
struct EditorChoice {
    bool zeelEntireAlbum = true;
    QString zeelAs;
};
// Applies the chosen caption (`shownChecked`: its mark when the menu was
// shown), writes "zeelas" and saves. Returns the mode for the open album's
// own copy (rtzeelas).
QString apply(const QString& caption, bool shownChecked, EditorChoice& editor, Preferences& prefs);

} // namespace ZeelOptions
