#pragma once
// The text-box and geometry dialogs live with the other dialogs, above the
// editor; the program installs their openers at start. An opener makes a new
// dialog for the editor (its fields set, not yet set up or shown) and hands
// back a guarded reference; without an opener the command opens nothing.
#include "editor/EditorWindows.h"

#include <functional>

class ccZeel;

namespace DialogOpeners {
using TextBoxOpener = std::function<GuardedWindow<TextBoxDialog>(ccZeel& editor, const TextBoxDialogFields& fields)>;
using GeometryOpener = std::function<GuardedWindow<GeometryDialog>(ccZeel& editor)>;
// Install ({} removes).
void installTextBox(TextBoxOpener opener);
void installGeometry(GeometryOpener opener);
// A new dialog, or an empty reference without an opener.
GuardedWindow<TextBoxDialog> newTextBoxDialog(ccZeel& editor, const TextBoxDialogFields& fields);
GuardedWindow<GeometryDialog> newGeometryDialog(ccZeel& editor);
} // namespace DialogOpeners
