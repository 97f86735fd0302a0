#pragma once
// New image groups for files dropped outside every group, placed by the
// spread's drop zone: one group on the right or the left page ("east
// coast", "west coast"), one across the spread ("prairies", a single file
// in "north prairies", or no zone), or two groups, one per page, sharing
// the files ("north prairies"). The groups are sized, laid out and marked
// to stay maximised and centred, but not yet put on the spread.
#include "editor/drops/DroppedPhotos.h"
#include "model/OpenAlbum.h"
#include "model/Template.h"
#include "model/ZeelGroup.h"

#include <QHash>
#include <QStringList>

class DropsHost;
class Spread;

namespace NewGroups {

struct Made {
    ZeelGroupPtr first;  // null when nothing loaded
    ZeelGroupPtr second; // the right page's group of a "north prairies" drop
    double designAspect = -1.0;
    QStringList added; // the files the groups made hold, in drop order
};

using Photos = QHash<QString, DroppedPhotos::Photo>;

// Photos are the files read, by path (missing: not loadable); `zone` is the
// drop zone the drag left.
Made byDropZone(DropsHost& host, Spread& spread, const QString& zone, const Template& style,
                const QStringList& files, const Photos& photos, const OpenAlbum::Size& album);

// How many of n files go to the left page of a "north prairies" drop; flips
// leftSideLast for three or more files so the smaller share alternates.
qint64 leftShare(qint64 n, bool& leftSideLast);

// A new group carrying the default style.
ZeelGroupPtr fromStyle(const Template& style);
// Appends every file that was read, in order, laid out once; the files
// appended.
QStringList loadInto(ZeelGroup& group, const QStringList& files, const Photos& photos);

} // namespace NewGroups
