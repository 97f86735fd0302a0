#include "proofing/ProofingSetup.h"

#include "app/LooksBeside.h"
#include "model/FolvaneProject.h"
#include "model/ProjectProofingLink.h"
#include "proofing/GalvoAlbumSync.h"
#include "proofing/GalvoProjectRequests.h"
#include "proofing/GalvoSpreadUpload.h"
#include "proofing/LinkedFiles.h"
#include "proofing/ProofingPanel.h"
#include "proofing/UnansweredWork.h"

namespace {

ProofingHost& installedHost()
{
    static ProofingHost host;
    return host;
}

class ProofingLink final : public ProjectProofingLink {
public:
    void cleanupGalvoSpreads(FolvaneProject& album, const QString& spreadNumbers) override
    {
        GalvoProjectRequests::cleanupSpreads(album, spreadNumbers);
    }
    void GalvoUploadVQP(FolvaneProject& album) override { GalvoProjectRequests::uploadRevision(album); }
    void SmartGalvoSynch(FolvaneProject& album) override { GalvoAlbumSync::start(album); }
    void SynchNextSpread(FolvaneProject& album) override { GalvoAlbumSync::step(album); }
    void synchSocketDone(FolvaneProject& album, HttpCURLSMBS* socket, const QString& reply) override
    {
        GalvoAlbumSync::reply(album, socket, reply);
    }
    void refreshPanelAfterSave() override
    {
        if (Proofing::proofingViewShown())
            ProofingPanel::Setup();
    }
    void linkWritten(FolvaneProject& album) override
    {
        if (album.GalvoAlbID > 0 && !album.identity.isEmpty())
            UnansweredWork::albumLinkWritten(album.identity, album.GalvoAlbID);
        // Every file saved linked is looked at to find this one's record:
        // beside the window, as one of a disk that does not answer holds the
        // look as long, and in turn with the questions that read them.
        LooksBeside::inTurn([file = album.vqp, albumId = album.GalvoAlbID, identity = album.identity] {
            LinkedFiles::written(file, albumId, identity);
        });
    }
    void SynchToGalvo(Spread& spread) override { GalvoSpreadUpload::send(spread); }
    void HandleSynchResponse(Spread& spread, HttpCURLSMBS* client, const QString& reply) override
    {
        GalvoSpreadUpload::reply(spread, client, reply);
    }
};

} // namespace

void Proofing::install(ProofingHost host)
{
    installedHost() = std::move(host);
    ProjectProofing::setLink(std::make_shared<ProofingLink>());
}

void Proofing::uninstall()
{
    ProjectProofing::setLink(nullptr);
    installedHost() = ProofingHost{};
}

const ProofingHost& Proofing::host() { return installedHost(); }

bool Proofing::savedFlag()
{
    const ProofingHost& h = installedHost();
    return h.savedFlag ? h.savedFlag() : false;
}

void Proofing::setSavedFlag(bool saved)
{
    const ProofingHost& h = installedHost();
    if (h.setSavedFlag)
        h.setSavedFlag(saved);
}

bool Proofing::isOnline()
{
    const ProofingHost& h = installedHost();
    return h.isOnline ? h.isOnline() : true;
}

OnlineTest::Failure Proofing::offlineFailure()
{
    const ProofingHost& h = installedHost();
    return h.offlineFailure ? h.offlineFailure() : OnlineTest::Failure();
}

QString Proofing::offlineMessage(const QString& connectivityText, const QString& serverLead)
{
    const OnlineTest::Failure failure = offlineFailure();
    if (failure.cause.isEmpty())
        return connectivityText;
    if (failure.serverAnswered)
        return serverLead + QStringLiteral(": ") + failure.cause + QLatin1Char('.');
    return connectivityText + QLatin1Char(' ') + failure.cause.left(1).toUpper() + failure.cause.mid(1)
           + QLatin1Char('.');
}

bool Proofing::proofingViewShown()
{
    const ProofingHost& h = installedHost();
    return h.viewState && h.viewState() == QLatin1String("Kestrix");
}
