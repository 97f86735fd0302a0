#include "output/ZeelOptionsMenu.h"

ZeelOptionsMenu::ZeelOptionsMenu(QWidget* parent) : QMenu(parent)
{
    for (const QString& caption : ZeelOptions::captions()) {
        if (caption == QLatin1String("-"))
            addSeparator();
        else
            addAction(caption)->setCheckable(true);
    }
}

void ZeelOptionsMenu::refreshMarks(const Preferences& prefs, bool zeelEntireAlbum)
{
    const ZeelOptions::Marks marks = ZeelOptions::marks(prefs, zeelEntireAlbum);
    for (QAction* action : actions()) {
        if (!action->isSeparator())
            action->setChecked(ZeelOptions::markFor(marks, action->text()));
    }
}

bool ZeelOptionsMenu::choose(const QPoint& where, ZeelOptions::EditorChoice& editor, Preferences& prefs, QString* rtzeelas)
{
    refreshMarks(prefs, editor.zeelEntireAlbum);
    QAction* chosen = exec(where);
    if (!chosen)
        return false;
    // A checkable action has already flipped its mark; the mark as shown
    // is the opposite.
    const QString mode = ZeelOptions::apply(chosen->text(), !chosen->isChecked(), editor, prefs);
    if (rtzeelas)
        *rtzeelas = mode;
    return true;
}
