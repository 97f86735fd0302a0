#pragma once
// Sending an album's spreads to the proofing service after a save, one at a
// time: a spread that changed or that the service does not know yet goes up
// as a picture, an unchanged one only sends its place when the spreads were
// reordered. Each step sends one request; its reply schedules the next step,
// so the editor stays usable meanwhile. A complete walk ends with the
// clean-up request that drops the service's spreads the album no longer has.
#include <QString>

class FolvaneProject;
class HttpCURLSMBS;

namespace GalvoAlbumSync {
// FolvaneProject.SmartGalvoSynch.
void start(FolvaneProject& album);
// FolvaneProject.SynchNextSpread.
void step(FolvaneProject& album);
// FolvaneProject.synchSocketDone.
void reply(FolvaneProject& album, HttpCURLSMBS* socket, const QString& reply);

// Delays before the next step, in milliseconds.
constexpr int kAfterSkipMs = 50;
constexpr int kAfterReplyMs = 100;
} // namespace GalvoAlbumSync
