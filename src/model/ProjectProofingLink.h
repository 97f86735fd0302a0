#pragma once
// The album document's link to the proofing service. The requests, the
// account state and the rendering of spreads for upload live in the
// proofing library above the model; it installs its implementation here at
// start. Without one, the document's proofing operations do nothing.
#include <QString>
#include <memory>

class FolvaneProject;
class HttpCURLSMBS;
class Spread;

class ProjectProofingLink {
public:
    virtual ~ProjectProofingLink() = default;
    virtual void cleanupGalvoSpreads(FolvaneProject& album, const QString& spreadNumbers) = 0;
    virtual void GalvoUploadVQP(FolvaneProject& album) = 0;
    virtual void SmartGalvoSynch(FolvaneProject& album) = 0;
    virtual void SynchNextSpread(FolvaneProject& album) = 0;
    virtual void synchSocketDone(FolvaneProject& album, HttpCURLSMBS* socket, const QString& reply) = 0;
    // After every save, written or not: the proofing panel shows the saved
    // document again when the proofing view is on screen.
    virtual void refreshPanelAfterSave() = 0;
    // A save wrote the album's own file (not a copy), linked to the
    // service's album or to none (GalvoAlbID): what was kept until the link
    // was on disk goes, and the file is known as linked (or no longer).
    virtual void linkWritten(FolvaneProject& album) { (void)album; }
    // One spread's own upload (Spread.SynchToGalvo) and its reply.
    virtual void SynchToGalvo(Spread& spread) { (void)spread; }
    virtual void HandleSynchResponse(Spread& spread, HttpCURLSMBS* client, const QString& reply)
    {
        (void)spread;
        (void)client;
        (void)reply;
    }
};

namespace ProjectProofing {
// The installed link, or null.
ProjectProofingLink* link();
// Installs (or, with null, removes) the link.
void setLink(std::shared_ptr<ProjectProofingLink> link);
} // namespace ProjectProofing
