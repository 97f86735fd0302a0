#pragma once
// The spread background dialog lives with the other dialogs, above the
// editor; it installs its opener here. The opener gives the dialog the
// editor and the spread, sets it up and shows it modally.
#include <functional>
#include <memory>

class ccZeel;
class Spread;

namespace BackgroundDialogOpener {
using Opener = std::function<void(ccZeel& editor, const std::shared_ptr<Spread>& spread)>;
// Installs the opener ({} removes it).
void install(Opener opener);
// Opens the dialog on the spread; false when no opener is installed.
bool open(ccZeel& editor, const std::shared_ptr<Spread>& spread);
} // namespace BackgroundDialogOpener
