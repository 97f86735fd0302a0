#include "editor/colours/BackgroundDialogOpener.h"

namespace {

BackgroundDialogOpener::Opener& installed()
{
    static BackgroundDialogOpener::Opener opener;
    return opener;
}

} // namespace

namespace BackgroundDialogOpener {

void install(Opener opener)
{
    installed() = std::move(opener);
}

bool open(ccZeel& editor, const std::shared_ptr<Spread>& spread)
{
    // A copy, so an opener that installs another one while it runs stays alive.
    const Opener opener = installed();
    if (!opener)
        return false;
    opener(editor, spread);
    return true;
}

} // namespace BackgroundDialogOpener
