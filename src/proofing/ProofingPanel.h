#pragma once
// The proofing window's panel (WindowGalvo.CCKestrixUpload1) as saving sees
// it: its Setup, which signs in and loads the account's data with a stored
// login or offers the login otherwise. The panel installs its Setup when it
// is made; until then there is nothing to refresh.
#include <functional>

namespace ProofingPanel {
void setSetup(std::function<void()> setup);
// CCKestrixUpload.Setup(), when a panel is installed.
void Setup();
} // namespace ProofingPanel
