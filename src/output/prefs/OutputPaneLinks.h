#pragma once
// What the Output pane needs of the main window, which sits above it: the
// album editor's default template, into which the pane's save copies the
// design defaults of new image groups. The application fills the hook at
// start; an unset hook, or one that answers null, means there is no main
// window, no editor panel or no template yet. Tests set it directly.
#include "model/Template.h"

#include <functional>

struct OutputPaneLinks {
    // ccZeel.defaultTemplate of the main window's editor panel, or null.
    std::function<TemplatePtr()> editorDefaultTemplate;
};

// The process-wide hooks. Never null.
OutputPaneLinks& outputPaneLinks();
