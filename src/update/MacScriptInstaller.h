#pragma once
// The install on macOS: the new bundle "Folvane2.app" is unpacked beside the
// archive, its code signature is checked against the running program's, and
// a script run after the program has quit puts it in place of the installed
// bundle. The script stops at its first failure, moves the old bundle aside,
// puts it back when the new one cannot be moved in, and removes it last.
// When the Applications folder is not writable, a launcher script runs the
// install script with administrator rights through osascript.
#include "update/UpdateInstaller.h"

#include <QString>

class MacScriptInstaller : public UpdateInstaller {
public:
    struct Paths {
        QString executable;   // the running program (QCoreApplication::applicationFilePath)
        QString applications; // the Applications folder, probed for writing
        QString downloadFolder;
    };
    explicit MacScriptInstaller(Paths paths);
    // The running program's paths.
    MacScriptInstaller();

    bool install(const InstallRequest& request) override;

    // SoftwareUpdate.createOSXUpdateScript: writes the install script (and
    // the launcher when needed), makes them executable and returns the one
    // to start; empty when either bundle is missing (nothing is written).
    QString createOSXUpdateScript(bool openAfterUpdate) const;

    // The installed bundle: three levels above the executable, ending in
    // ".app"; empty otherwise.
    QString installedBundle() const;
    QString newBundle() const { return m_paths.downloadFolder + QStringLiteral("/Folvane2.app"); }

    // The launcher's line that runs the install script as administrator.
    static QString osascriptLine(const QString& installScript);

private:
    bool applicationsWritable() const;
    Paths m_paths;
};
