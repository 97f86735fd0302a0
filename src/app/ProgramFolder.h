#pragma once
// The program's own folder, "<config folder>/Folvane": preferences, supplier
// catalogue, debug log, settings, the cipher key file. The program makes it
// private to the user when it makes it (0700 from its creation), and every
// file it creates there is created 0600, so nothing there ever needs its
// mode changed afterwards. A folder the program finds there (one the user
// made, or a link to a folder elsewhere) keeps the mode its owner gave it:
// where it is open to others, the program keeps its secrets elsewhere
// (SecretFolder.h).
#include <QFileDevice>
#include <QString>

namespace ProgramFolder {

inline constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// "<config folder>/Folvane"; empty when the system names no config folder.
QString path();

// Makes the folder when it is missing (0700, makePrivateFolder) and returns
// its path; empty when there is no folder there afterwards. A folder that
// is there already is left exactly as it is.
QString ensure();

// Makes a folder (and any missing parents) with the private mode; true when
// it is a folder afterwards. One that is there already is left as it is.
bool makePrivateFolder(const QString& folder);

// Why `folder` is no place for what only the user may see, in a person's
// words; empty when it is one: a folder of the user's own, closed to group
// and others, reached directly or through a link. A link to a folder that
// is open or belongs to another user is named as such.
QString whyNotPrivate(const QString& folder);

} // namespace ProgramFolder
