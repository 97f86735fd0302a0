#pragma once
// What the Output pane needs of the main window, which sits above it: the
// album editor (its default template takes the pane's design defaults, and
// it shows an album recoloured from the pane) and the open album. The
// application fills the hook at start; an unset hook, or one that answers
// null, means there is no main window or no editor panel yet. Tests set it
// directly.
#include <functional>

class ccZeel;
class FolvaneProject;

struct OutputPaneLinks {
    // The main window's album editor, or null.
    std::function<ccZeel*()> editor;
};

// The process-wide hooks. Never null.
OutputPaneLinks& outputPaneLinks();

// The main window's editor, or null while there is none.
ccZeel* paneEditor();

// The album open in the main window, or null.
FolvaneProject* paneOpenAlbum();
