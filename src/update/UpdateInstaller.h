#pragma once
// How a verified update archive becomes an installed program on this
// platform. LaunchInstaller has checked the archive's signature again just
// before it calls install().
#include <QString>

struct InstallRequest {
    QString archive;        // the complete, verified archive
    QString version;        // its version text ("260")
    QString downloadFolder; // the program's private folder
    // The manual install (true) may start the new version; the install at
    // quit (false) may not.
    bool openAfterUpdate = true;
};

class UpdateInstaller {
public:
    virtual ~UpdateInstaller() = default;
    // True when the update was handed on or started.
    virtual bool install(const InstallRequest& request) = 0;
    // Whether an install at the quit (openAfterUpdate false) installs
    // anything on this platform.
    virtual bool installsAtQuit() const { return true; }
};
