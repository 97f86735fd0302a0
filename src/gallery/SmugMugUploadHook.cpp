#include "gallery/SmugMugUploadHook.h"

#include "gallery/SmugMugClient.h"

GalleryUploadRun::Uploader smugMugUploader(std::shared_ptr<SmugMugClient> client, GalleryObjectPtr accountCopy,
                                           const QString& albumUri)
{
    return [client = std::move(client), account = std::move(accountCopy),
            albumUri](const QString& file, const GalleryTransferWatch& watch) {
        return client->smugMugUploadPic(account, file, albumUri, watch);
    };
}
