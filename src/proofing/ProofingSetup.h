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
// Why the service was last found out of reach (see ProofingHost).
OnlineTest::Failure offlineFailure();
// The message for a service found out of reach by the online test, naming
// the cause the test has: `connectivityText` (the connection is the likely
// culprit) followed by the cause, or, when the server answered with
// something other than its version text, `serverLead` + ": " + the cause.
// Without a cause, `connectivityText` alone.
QString offlineMessage(const QString& connectivityText, const QString& serverLead);
bool proofingViewShown();
} // namespace Proofing
