#pragma once
// The upload run's hook for a PhotoShelter gallery: each exported spread
// goes through the client's upload on the run's own copy of the account.
#include "gallery/GalleryUploadRun.h"
#include "prefs/GalleryObject.h"

#include <memory>

class PhotoShelterClient;

// The client is kept alive by the hook until the run has ended.
GalleryUploadRun::Uploader photoShelterUploader(std::shared_ptr<PhotoShelterClient> client,
                                                GalleryObjectPtr accountCopy, const QString& galleryId);
