#pragma once
// The upload run's hook for a SmugMug album: each exported spread goes
// through the client's upload on the run's own copy of the account.
#include "gallery/GalleryUploadRun.h"
#include "prefs/GalleryObject.h"

#include <memory>

class SmugMugClient;

// The client is kept alive by the hook until the run has ended.
GalleryUploadRun::Uploader smugMugUploader(std::shared_ptr<SmugMugClient> client, GalleryObjectPtr accountCopy,
                                           const QString& albumUri);
