#pragma once
// Records of work made for an album no album file held (never saved, or one
// whose file holds no identity and is known by none, as on a memory card):
// the album's identity lived in memory, and in its autosave copy, alone.
// Once that album is no longer open and no autosave copy holds it, no file
// can ever be asked about them: they go, and the photographer is told once
// what they protected (gallery spreads that may be on the service). The
// application asks at its start (a kill or a quit left them) and whenever
// the album on show has gone (closed, replaced, saved as another album).
#include <QString>

namespace UnheldAlbumRecords {

// Settles the records no file can hold but those of the album of
// `openIdentity` (the one open now; empty: none) and those an autosave copy
// holds: of an album never saved, a copy in `desktopFolder`; of a file, a
// copy beside it, or any while the folder it lay in is out of reach (a card
// taken out). Returns what the photographer is to be told (empty: nothing).
QString settle(const QString& openIdentity, const QString& desktopFolder);

} // namespace UnheldAlbumRecords
