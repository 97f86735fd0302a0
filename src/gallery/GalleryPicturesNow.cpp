#include "gallery/GalleryPicturesNow.h"

#include "gallery/GallerySpreadExport.h"
#include "output/ZeelAlbum.h"

#include <algorithm>

namespace GalleryPicturesNow {

Compared compare(const GalleryUnansweredSpreads::LookUp& found, const GalleryUploadRun::Job& job,
                 const GalleryUploadRun::Taken& taken, const std::function<bool()>& stopped,
                 const std::function<void(int spread, int of)>& making)
{
    Compared compared;
    QList<int> known = found.spreads;
    for (int k : found.went)
        if (!known.contains(k))
            known << k;
    std::sort(known.begin(), known.end());
    if (known.isEmpty())
        return compared;
    // A number alone proves nothing of the spread behind it now.
    if (std::any_of(known.begin(), known.end(), [&](int k) { return found.pictures.value(k).isEmpty(); })) {
        compared.verdict = Compared::Verdict::NotKnown;
        return compared;
    }
    // Pictures of another size are other pictures, whatever the spreads.
    if (found.runs > 0
        && GallerySpreadExport::pictureSize(found.size, job.fullSize)
               != GallerySpreadExport::pictureSize(job.size, job.fullSize)) {
        compared.verdict = Compared::Verdict::Changed;
        compared.sizeThen = GallerySpreadExport::sizeText(found.size);
        compared.sizeNow = GallerySpreadExport::sizeText(job.size);
        return compared;
    }
    const int count = job.album ? job.album->spreadCount() : 0;
    QList<int> present;
    for (int k : known)
        (k < count ? present : compared.missing) << k;
    const QHash<int, QString> now = GalleryUploadRun::picturesNow(job, present, taken, stopped, making);
    for (int k : present) {
        const auto it = now.constFind(k);
        if (it == now.constEnd()) {
            compared.stopped = true;
            continue;
        }
        if (it->isEmpty() || *it != found.pictures.value(k))
            compared.differing << k;
    }
    if (!compared.differing.isEmpty() || !compared.missing.isEmpty())
        compared.verdict = Compared::Verdict::Changed;
    else if (compared.stopped)
        compared.verdict = Compared::Verdict::NotKnown;
    return compared;
}

} // namespace GalleryPicturesNow
