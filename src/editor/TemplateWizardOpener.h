#pragma once
// The layout-template wizard lives with the other dialogs, above the editor;
// it installs its opener here at start. The opener shows the wizard modally
// for the editor's current group of imageCount images and returns when it
// closes.
#include <QtGlobal>
#include <functional>

class ccZeel;

namespace TemplateWizardOpener {
using Opener = std::function<void(ccZeel& editor, qint64 imageCount)>;
// Installs the opener ({} removes it).
void install(Opener opener);
// Opens the wizard; false when no opener is installed.
bool open(ccZeel& editor, qint64 imageCount);
} // namespace TemplateWizardOpener
