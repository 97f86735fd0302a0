// The album document's proofing operations hand over to the installed link.
#include "model/FolvaneProject.h"
#include "model/ProjectProofingLink.h"
#include "model/Spread.h"

namespace {
std::shared_ptr<ProjectProofingLink>& installed()
{
    static std::shared_ptr<ProjectProofingLink> link;
    return link;
}
} // namespace

ProjectProofingLink* ProjectProofing::link() { return installed().get(); }

void ProjectProofing::setLink(std::shared_ptr<ProjectProofingLink> link) { installed() = std::move(link); }

void FolvaneProject::cleanupGalvoSpreads(const QString& spreadNumbers)
{
    if (auto* link = ProjectProofing::link())
        link->cleanupGalvoSpreads(*this, spreadNumbers);
}

void FolvaneProject::GalvoUploadVQP()
{
    if (auto* link = ProjectProofing::link())
        link->GalvoUploadVQP(*this);
    else
        needsVQPuploaded = false;
}

void FolvaneProject::SmartGalvoSynch()
{
    if (auto* link = ProjectProofing::link())
        link->SmartGalvoSynch(*this);
}

void FolvaneProject::SynchNextSpread()
{
    if (auto* link = ProjectProofing::link())
        link->SynchNextSpread(*this);
}

void FolvaneProject::synchSocketDone(HttpCURLSMBS* socket, const QString& reply)
{
    if (auto* link = ProjectProofing::link())
        link->synchSocketDone(*this, socket, reply);
}

void Spread::SynchToGalvo()
{
    if (auto* link = ProjectProofing::link())
        link->SynchToGalvo(*this);
}

void Spread::HandleSynchResponse(HttpCURLSMBS* client, const QString& reply)
{
    if (auto* link = ProjectProofing::link())
        link->HandleSynchResponse(*this, client, reply);
}
