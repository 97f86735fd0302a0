#include "proofing/ProofingPanel.h"

namespace {
std::function<void()>& installedSetup()
{
    static std::function<void()> setup;
    return setup;
}
} // namespace

void ProofingPanel::setSetup(std::function<void()> setup) { installedSetup() = std::move(setup); }

void ProofingPanel::Setup()
{
    if (installedSetup())
        installedSetup()();
}
