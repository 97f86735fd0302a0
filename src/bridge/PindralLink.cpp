#include "bridge/PindralLink.h"

namespace PindralLink {

namespace {
Hooks& hooks()
{
    static Hooks installed;
    return installed;
}
} // namespace

void install(Hooks given)
{
    hooks() = std::move(given);
}

std::shared_ptr<FolvaneProject> currentProject()
{
    return hooks().currentProject ? hooks().currentProject() : nullptr;
}

std::shared_ptr<Spread> editorSpread()
{
    return hooks().editorSpread ? hooks().editorSpread() : nullptr;
}

} // namespace PindralLink
