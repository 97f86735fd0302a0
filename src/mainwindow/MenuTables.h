#pragma once
// The menu bar as data: the four menus and every entry, in order, with the
// caption, shortcut, automatic-enable flag, visibility, index and role each
// is built with. The bar is built from these tables once and never rebuilt;
// entries are found by name only.
#include <QKeySequence>
#include <QList>
#include <QString>

namespace MenuTables {

// The item's role: an ordinary entry, or one of the three entries a desktop
// with an application menu shows there.
enum class Role { Item, About, Preferences, Quit };

struct Entry {
    const char* name;
    Role role;
    const char* caption; // "-" makes a separator; "&" marks the access key
    const char* shortcut; // "Cmd", "Shift" and the key joined by "+"; "" for none
    bool autoEnable;      // enabled at every refresh unless the view rule says otherwise
    bool shown;
    int index;            // -1: not a member of an indexed group
};

struct Menu {
    const char* name;
    const char* caption;
    QList<Entry> entries;
};

// File, Edit, Arrange and Help, left to right.
const QList<Menu>& menus();

// "Cmd+Shift+z" as a key sequence: Cmd is the Control key here, and the
// letter's case carries no Shift. An empty text gives an empty sequence.
QKeySequence shortcut(const QString& text);

} // namespace MenuTables
