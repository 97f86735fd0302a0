#include "editor/TemplateWizardOpener.h"

namespace {
TemplateWizardOpener::Opener& installed()
{
    static TemplateWizardOpener::Opener opener;
    return opener;
}
} // namespace

namespace TemplateWizardOpener {

void install(Opener opener)
{
    installed() = std::move(opener);
}

bool open(ccZeel& editor, qint64 imageCount)
{
    // A copy, so an opener that installs another one while it runs stays alive.
    const Opener opener = installed();
    if (!opener)
        return false;
    opener(editor, imageCount);
    return true;
}

} // namespace TemplateWizardOpener
