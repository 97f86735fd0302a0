#include "gallery/ShootProofServiceHooks.h"

#include "gallery/ShootProofClient.h"

GalleryServiceHooks shootProofServiceHooks(GalleryPanelHost& panel)
{
    // Shared: an upload run keeps the client alive after the panel has gone.
    auto client = std::make_shared<ShootProofClient>(panel);
    client->setAuthWindowOpener([&panel] { panel.openShootProofAuthWindow(); });
    GalleryServiceHooks hooks;
    hooks.isAuthed = [client](bool showMessage) { return client->IsCurrentGalleryAuthed(showMessage); };
    hooks.loadTree = [client] { client->loadTree(); };
    hooks.expandRow = [client](int row) { client->expandRow(row); };
    hooks.createFolder = [client](const QString& name, const QString& description) {
        client->shootProofCreateEvent(name, description);
    };
    hooks.createGallery = [client](const QString& name, const QString& description) {
        client->shootProofCreateAlbum(name, description);
    };
    // A newly entered account always goes through the browser.
    hooks.signIn = [client](const GalleryObjectPtr&) { client->shootProofGetToken(true); };
    hooks.finishAuthorisation = [client](bool showMessage, const std::shared_ptr<oAuth>& record) {
        client->shootProofFinishTokenAndLoad(showMessage, record);
    };
    hooks.uploader = [client](const GalleryObjectPtr& accountCopy, const GalleryUploadTarget::Target& target) {
        return GalleryUploadRun::Uploader(
            [client, accountCopy, target](const QString& file, const GalleryTransferWatch& watch) {
                return client->shootProofUploadPic(accountCopy, file, target.text, target.event, watch);
            });
    };
    return hooks;
}
