// Mix it Up, forward and backward, as the key handler's space key reaches
// it: the work that shuffles a spread's images sets the hooks.
#include "editor/ccZeel.h"

void ccZeel::shuffleimages(bool flag)
{
    if (mixItUpForwardHook)
        mixItUpForwardHook(flag);
}

void ccZeel::shuffleBackwards()
{
    if (mixItUpBackwardHook)
        mixItUpBackwardHook();
}
