#pragma once
// One spread put on the proofing service on its own, before the photographer
// comments on it: the spread picture alone (no file-name picture) goes up
// through the spread's own client, and the reply gives the spread its
// service number. Unlike the walk after a save it leaves needsSynch alone
// and starts nothing further.
#include <QString>

class HttpCURLSMBS;
class Spread;

namespace GalvoSpreadUpload {
// Spread.SynchToGalvo: renders, writes, reads back and posts; returns at
// once. A picture that cannot be made or read back is reported and not
// posted, and the album counts as not in step.
void send(Spread& spread);
// Spread.HandleSynchResponse: the reply for the open album's spread.
void reply(Spread& spread, HttpCURLSMBS* client, const QString& reply);
} // namespace GalvoSpreadUpload
