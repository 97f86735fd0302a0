#include "gallery/ZenfolioServiceHooks.h"

#include "gallery/ZenfolioClient.h"
#include "gallery/ZenfolioUploadHook.h"

GalleryServiceHooks zenfolioServiceHooks(GalleryPanelHost& panel)
{
    // Shared: an upload run keeps the client alive after the panel has gone.
    auto client = std::make_shared<ZenfolioClient>(panel);
    GalleryServiceHooks hooks;
    hooks.isAuthed = [client](bool showMessage) { return client->IsCurrentGalleryAuthed(showMessage); };
    hooks.loadTree = [client] { client->loadTree(); };
    hooks.expandRow = [client](int row) { client->expandRow(row); };
    hooks.createFolder = [client](const QString& name, const QString& description) {
        client->ZenCreateFolder(name, description);
    };
    hooks.createGallery = [client](const QString& name, const QString& description) {
        client->ZenCreateGallery(name, description);
    };
    hooks.signIn = [client](const GalleryObjectPtr& account) { client->zenSignIn(account); };
    hooks.uploader = [client](const GalleryObjectPtr& accountCopy, const GalleryUploadTarget::Target& target) {
        return zenfolioUploader(client, accountCopy, target.text);
    };
    return hooks;
}
