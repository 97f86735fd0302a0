#include "gallery/ZenfolioUploadHook.h"

#include "gallery/ZenfolioClient.h"

GalleryUploadRun::Uploader zenfolioUploader(std::shared_ptr<ZenfolioClient> client, GalleryObjectPtr accountCopy,
                                            const QString& uploadUrl)
{
    return [client = std::move(client), account = std::move(accountCopy),
            uploadUrl](const QString& file, const GalleryTransferWatch& watch) {
        return client->zenUploadPic(account, file, uploadUrl, watch);
    };
}
