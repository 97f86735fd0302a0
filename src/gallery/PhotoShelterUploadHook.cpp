#include "gallery/PhotoShelterUploadHook.h"

#include "gallery/PhotoShelterClient.h"

GalleryUploadRun::Uploader photoShelterUploader(std::shared_ptr<PhotoShelterClient> client,
                                                GalleryObjectPtr accountCopy, const QString& galleryId)
{
    return [client = std::move(client), account = std::move(accountCopy),
            galleryId](const QString& file, const GalleryTransferWatch& watch) {
        return client->photoShelterUploadPic(account, file, galleryId, watch);
    };
}
