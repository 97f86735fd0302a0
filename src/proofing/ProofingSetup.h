#pragma once
// Installs the proofing link of the album document at start, with the main
// window's and the application's hooks.
#include "proofing/ProofingHost.h"

namespace Proofing {
void install(ProofingHost host);
// Removes the link and the hooks (tests, shut-down).
void uninstall();
// The installed hooks (empty ones before install).
const ProofingHost& host();

// The hooks as the proofing code uses them (see ProofingHost for the values
// of empty hooks).
bool savedFlag();
void setSavedFlag(bool saved);
bool isOnline();
bool proofingViewShown();
} // namespace Proofing
