#pragma once
// What the maker's windows reach outside themselves, gathered so tests can
// replace it: the blocking GET of the version file, the time-outs, the
// completion delay and the system alert. Defaults are the program's own.
#include "maker/CatalogueVersion.h"

#include <functional>

struct MakerServices {
    OnlineCatalogueVersion::Fetch fetch;     // default: the plain HTTPS socket, loop held
    int versionTimeoutSeconds = 4;
    int postTimeoutSeconds = 45;
    int completionDelayMs = 1000;            // mail accepted → "All done…"
    std::function<void()> beep;              // default: the system alert

    // The maker's web server ("serverAddress" setting), no trailing "/".
    static QString server();
};

// The process-wide services. Never null.
MakerServices& makerServices();
// Back to the defaults (tests).
void resetMakerServices();
