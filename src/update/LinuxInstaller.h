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
    // Nothing is handed over at a quit.
    bool installsAtQuit() const override { return false; }

    // The one message of a good install: the package, whether the software
    // installer took it (opened) or none was found, and the command that
    // installs it either way.
    static QString readyMessage(const QString& version, const QString& package, bool opened);
};
