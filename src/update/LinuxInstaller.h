#pragma once
// The install on Linux. The program does not replace itself: the verified
// archive's one Debian package is unpacked into a fresh folder and handed to
// the desktop's software installer, which asks for the rights it needs; the
// user is told the file and the terminal command that installs it. The
// installed program stays as it is and keeps running. At quit nothing is
// handed over: the archive waits for Help › Software Update….
#include "update/UpdateInstaller.h"

class LinuxInstaller : public UpdateInstaller {
public:
    bool install(const InstallRequest& request) override;

    // The message naming the package and the command that installs it.
    static QString readyMessage(const QString& version, const QString& package);
};
