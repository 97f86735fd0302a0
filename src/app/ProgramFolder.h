#pragma once
// The program's own folder, "<config folder>/Folvane": preferences, supplier
// catalogue, debug log, settings, the cipher key file. It holds passwords,
// tokens and the user's account names, so it is private to the user: the
// folder is 0700 and every file the program writes in it is 0600.
#include <QFileDevice>
#include <QString>

namespace ProgramFolder {

inline constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// "<config folder>/Folvane"; empty when the system names no config folder.
QString path();

// Creates the folder when missing (0700) and returns its path; empty when
// it cannot be made. A folder of the user's own that is not 0700 becomes so
// (makeOwnFolderPrivate); once a run per folder, what lies directly in it
// loses group and other access (symbolic links are left alone).
QString ensure();

// Makes a folder (and any missing parents) with the private mode; true when
// it exists afterwards.
bool makePrivateFolder(const QString& folder);

// The same, and an existing folder of the user's own whose mode is not the
// private one (left open to others by an earlier version, or closed to the
// user's own writing) gets it; a folder of another user is left as it is.
// True when it is a folder afterwards.
bool makeOwnFolderPrivate(const QString& folder);

// Takes group and other access away from a file or folder the program
// writes (files keep their owner bits). False when the mode cannot be set.
bool makePrivate(const QString& path);

} // namespace ProgramFolder
