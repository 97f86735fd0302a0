#pragma once
// Project files of one group of many photos, missing or there, each beside a
// plain album of the same photos (a group of one photo each, four to a
// spread), whose cost it is measured against; and groups of thousands of
// missing photos, up to one of 8 MB of layers.
#include "HostileProjects.h"

#include <QString>

// The photos that are there are written into `photoFolder`.
QList<HostileProject> groupProjects(const QString& photoFolder);
