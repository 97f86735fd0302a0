#pragma once
// Installs the editor's openers of the text-box, geometry and background
// dialogs and of the template wizard; the program calls it once at start.
namespace Dialogs {
void installOpeners();
// Removes them again (tests).
void removeOpeners();
} // namespace Dialogs
