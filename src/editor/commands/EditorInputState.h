#pragma once
// What the editor's key handler reads of the moment a key is handled: the
// modifier keys held and where the pointer lies in the editor panel. Left
// empty, each is asked of the desktop; tests set their own.
#include <QPoint>
#include <Qt>
#include <functional>

struct EditorInputState {
    std::function<Qt::KeyboardModifiers()> modifiers;
    // In the panel's own coordinates.
    std::function<QPoint()> pointerInPanel;
};
