#pragma once
// Which installer LaunchInstaller hands a verified archive to: the
// platform's own unless a test has put another in place.
#include <memory>

class UpdateInstaller;

namespace SoftwareUpdate {
// Installs an installer; null restores the platform's.
void setInstaller(std::unique_ptr<UpdateInstaller> installer);
UpdateInstaller& installer();
} // namespace SoftwareUpdate
