#include "gallery/PhotoShelterServiceHooks.h"

#include "gallery/PhotoShelterClient.h"
#include "gallery/PhotoShelterUploadHook.h"

GalleryServiceHooks photoShelterServiceHooks(GalleryPanelHost& panel)
{
    // Shared: an upload run keeps the client alive after the panel has gone.
    auto client = std::make_shared<PhotoShelterClient>(panel);
    GalleryServiceHooks hooks;
    hooks.isAuthed = [client](bool showMessage) { return client->IsCurrentGalleryAuthed(showMessage); };
    hooks.loadTree = [client] { client->loadTree(); };
    hooks.expandRow = [client](int row) { client->expandRow(row); };
    hooks.createFolder = [client](const QString& name, const QString& description) {
        client->photoShelterCreateFolder(name, description);
    };
    hooks.createGallery = [client](const QString& name, const QString& description) {
        client->photoShelterCreateGallery(name, description);
    };
    hooks.signIn = [client](const GalleryObjectPtr& account) { client->photoShelterGetToken(false, account); };
    hooks.uploader = [client](const GalleryObjectPtr& accountCopy, const GalleryUploadTarget::Target& target) {
        return photoShelterUploader(client, accountCopy, target.text);
    };
    return hooks;
}
