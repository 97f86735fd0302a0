#include "output/prefs/OutputPaneLinks.h"

#include "app/AppContext.h"

OutputPaneLinks& outputPaneLinks()
{
    static OutputPaneLinks links;
    return links;
}

ccZeel* paneEditor()
{
    const auto& editor = outputPaneLinks().editor;
    return editor ? editor() : nullptr;
}

FolvaneProject* paneOpenAlbum()
{
    const auto& current = appContext().currentProject;
    return current ? current() : nullptr;
}
