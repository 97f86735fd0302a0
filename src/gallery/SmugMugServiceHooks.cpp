#include "gallery/SmugMugServiceHooks.h"

#include "gallery/SmugMugClient.h"
#include "gallery/SmugMugUploadHook.h"

GalleryServiceHooks smugMugServiceHooks(GalleryPanelHost& panel)
{
    // Shared: an upload run keeps the client alive after the panel has gone.
    auto client = std::make_shared<SmugMugClient>(panel);
    client->setAuthWindowOpener([&panel](OAuthLoopback* listener) { panel.openSmugMugAuthWindow(listener); });
    GalleryServiceHooks hooks;
    hooks.isAuthed = [client](bool showMessage) { return client->IsCurrentGalleryAuthed(showMessage); };
    hooks.loadTree = [client] { client->loadTree(); };
    hooks.expandRow = [client](int row) { client->expandRow(row); };
    hooks.createFolder = [client](const QString& name, const QString& description) {
        client->smugMugCreateFolder(name, description);
    };
    hooks.createGallery = [client](const QString& name, const QString& description) {
        client->smugMugCreateAlbum(name, description);
    };
    // A newly entered account always goes through the browser: whatever
    // token it may carry was not granted to this sign-in.
    hooks.signIn = [client](const GalleryObjectPtr&) { client->smugMugGetToken(true); };
    hooks.finishAuthorisation = [client](bool showMessage, const std::shared_ptr<oAuth>&) {
        client->smugMugFinishTokenAndLoad(showMessage);
    };
    hooks.uploader = [client](const GalleryObjectPtr& accountCopy, const GalleryUploadTarget::Target& target) {
        return smugMugUploader(client, accountCopy, target.text);
    };
    return hooks;
}
