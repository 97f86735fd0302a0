#include "output/prefs/OutputPaneLinks.h"

OutputPaneLinks& outputPaneLinks()
{
    static OutputPaneLinks links;
    return links;
}
