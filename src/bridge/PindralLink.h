#pragma once
// What the hand-off panel needs of the main window, which sits above it in
// the layers: the album open there and the spread its editor shows. The
// application installs the answers when it makes the main window; tests
// install their own. Without them there is no album.
#include <functional>
#include <memory>

class FolvaneProject;
class Spread;

namespace PindralLink {

struct Hooks {
    std::function<std::shared_ptr<FolvaneProject>()> currentProject;
    std::function<std::shared_ptr<Spread>()> editorSpread;
};

// Installs the answers; pass {} to remove them.
void install(Hooks hooks);

std::shared_ptr<FolvaneProject> currentProject();
std::shared_ptr<Spread> editorSpread();

} // namespace PindralLink
