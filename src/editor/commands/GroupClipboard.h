#pragma once
// The editor's own clipboard of image groups (never the system clipboard):
// copy and cut fill it with deep copies of the selected groups (pictures
// duplicated, so a paste reads no file); a paste puts its entries onto a
// spread with fresh identifiers, 100 pixels down and right when they return
// to the spread that holds their source, and empties it.
#include "model/ZeelGroup.h"

#include <QList>
#include <QString>

class Spread;
class FolvaneProject;

namespace GroupClipboard {

inline constexpr double kPasteOffset = 100;

// The selected groups copied, lowest first. The sources are unchanged.
QList<ZeelGroupPtr> copySelected(const Spread& spread);
// The selected groups copied, highest first, and taken off the spread
// (indexes renumbered).
QList<ZeelGroupPtr> cutSelected(Spread& spread);
// The name of the album spread that holds a group with the identifier (the
// last one found), or empty.
QString sourceName(const FolvaneProject& album, const QString& uniqueId);
// Appends the entries to the spread (each with a fresh identifier, offset
// and freed of its placement requests when `offset`), makes them the
// selection and marks their images to rebuild their pictures.
void paste(Spread& spread, const QList<ZeelGroupPtr>& entries, bool offset);

} // namespace GroupClipboard
