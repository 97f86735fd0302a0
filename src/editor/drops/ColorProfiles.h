#pragma once
// Whether image files share one embedded colour profile.
#include <QStringList>

namespace ColorProfiles {

// ccZeel.AreColorProfilesAllTheSame: true for fewer than two image files;
// folders and the marker names of text and colour items are passed over.
// Leaves the files looked at and their profile names in the two lists.
bool allTheSame(const QStringList& files, QStringList& profiles, QStringList& profileFiles);

} // namespace ColorProfiles
