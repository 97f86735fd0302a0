#pragma once
// What the proofing code needs of the main window and the application, handed
// in at start (the window layer sits above this library). Any hook left empty
// reads as: no main window (the flag false, nothing set), online, and a view
// other than the proofing view.
#include "app/OnlineTest.h"

#include <QString>
#include <functional>

struct ProofingHost {
    // The open album's flag (FolvaneProject::changes) that it is saved and in
    // step with the proofing service.
    std::function<bool()> savedFlag;
    std::function<void(bool)> setSavedFlag;
    // App.IsOnline(false).
    std::function<bool()> isOnline;
    // Why the online test last found the server not answering (empty: not
    // known).
    std::function<OnlineTest::Failure()> offlineFailure;
    // WindowMain.ccState: the name of the view on screen ("Kestrix" is the
    // proofing view).
    std::function<QString()> viewState;
};
