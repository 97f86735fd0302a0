#pragma once
// The word a command ends with where it leaves photos drawn too small to be
// seen (DrawnCells::kLeastSeen) however their group is laid out: even laid
// out evenly over the whole of its page (or the spread, for a group wider
// than a page) its photos' cells stay under that. Five thousand photos on a
// page with the default gaps of 50 pixels come out about a pixel each
// whatever the design; the album then holds photos it shows and prints as
// specks. The word names how many photos, how small each is drawn, what
// takes the room (the gaps between them, where the same photos without gaps
// would be seen there; else the count itself) and what the photographer can
// do. Headless: the groups are never touched.
#include "model/OpenAlbum.h"
#include "model/ZeelGroup.h"

#include <QList>
#include <QString>

namespace UnseenPhotos {

// One message for the groups a command laid out, naming each whose photos
// no layout of its page shows; empty where every group's photos are seen,
// or where some layout of its page would show them.
QString word(const QList<ZeelGroupPtr>& groups, const OpenAlbum::Size& album);

} // namespace UnseenPhotos
