#pragma once
// The upload run's hook for a Zenfolio photo set: each exported spread goes
// through the client's upload on the run's own copy of the account.
#include "gallery/GalleryUploadRun.h"
#include "prefs/GalleryObject.h"

#include <memory>

class ZenfolioClient;

// The client is kept alive by the hook until the run has ended.
GalleryUploadRun::Uploader zenfolioUploader(std::shared_ptr<ZenfolioClient> client, GalleryObjectPtr accountCopy,
                                            const QString& uploadUrl);
