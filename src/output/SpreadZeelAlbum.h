#pragma once
// The album as a zeel run sees it: render copies of the album's spreads,
// taken on the GUI thread when the run starts, each group with its own
// style (rendering writes into it, and the editor's groups must not see
// that), rendered against a frame of the album's size instead of the album. The output thread raises one copy to full pictures, renders it and
// drops it again, so the editor's spreads are never touched.
#include "app/MemoryBudget.h"
#include "imaging/pipeline/JpegPrefetch.h"
#include "model/Spread.h"
#include "output/ZeelAlbum.h"

#include <QHash>
#include <QRect>

#include <functional>
#include <memory>

class SpreadZeelAlbum : public ZeelAlbum {
public:
    // Draws a prepared spread at the given full output size (the spread
    // renderer's getPicture, without captions).
    using Renderer = std::function<QImage(Spread& spread, int width, int height)>;

    // `photoBytes`: the most the photos of the spread in hand and of the next
    // one may take together for the next one's to load while this one is
    // drawn (the memory budget's share); otherwise they load once this one's
    // photos are frames.
    SpreadZeelAlbum(const QList<SpreadPtr>& spreads, Renderer render = printPicture,
                    qsizetype photoBytes = MemoryBudget::kPhotoBytes);
    ~SpreadZeelAlbum() override;
    static QImage printPicture(Spread& spread, int width, int height);
    // The `region` of printPicture's picture (in its pixels) drawn alone,
    // with the same pixels; the groups wholly outside it are not drawn.
    static QImage printRegion(Spread& spread, int width, int height, const QRect& region);

    int spreadCount() const override { return m_copies.size(); }
    QString spreadName(int index) const override;
    void prepareForZeel(int index, QStringList& warnings) override;
    int unloadedPhotos() const override { return m_unloaded; }
    QList<PhotoAsRead> photosReadOtherwise() const override { return m_readOtherwise; }
    QImage renderSpread(int index, int width, int height) override;
    void restoreForRuntime(int index) override;
    void loadAhead(int index) override;
    void dropLoadAhead() override;
    // Whether the loads asked ahead have started (for tests).
    bool loadingAhead() const { return m_ahead != nullptr; }
    // Takes the spread's photos as their files are now (a photo the album
    // held as missing whose file is back prints) and plans their decodes
    // (`scale`: PrintDecodePlan::plan's, 1 for the print).
    static void planPrint(Spread& spread, double scale = 1.0);
    // Plans the spread's print and starts its loads side by side; its
    // prepareForZeel takes them while the batch lives. The background photo
    // is asked at its own `printReduction`.
    static std::unique_ptr<JpegPrefetch::Batch> startLoads(Spread& spread, double scale = 1.0);
    // The same for one group of a spread already planned (no background).
    static std::unique_ptr<JpegPrefetch::Batch> startGroupLoads(const Spread& spread, const ZeelGroup& group);

private:
    Spread& copy(int index) const;
    // Starts the loads asked for ahead, unless they are running already.
    void startLoadAhead();
    // While a spread renders, each group lets its photos go once it has taken
    // them for its frames (each goes when its frame is drawn from it), and
    // loads ahead held back start when the last group's frames are made: then
    // the next spread's photos never share memory with this one's and its
    // frames.
    friend class PrintFrameWatch;

    // The frames of the albums' sizes the copies render against, by album.
    QHash<const FolvaneProject*, std::shared_ptr<FolvaneProject>> m_frames;
    QList<SpreadPtr> m_copies;
    // Each spread's name as the run began: a line about a spread written
    // after its copy was let go still names it.
    QStringList m_names;
    Renderer m_render;
    // The loads asked for spread m_aheadIndex; m_ahead is null until they
    // start (held back, when the two spreads' photos do not fit the budget
    // together, while the spread before is being prepared and made into
    // frames).
    std::unique_ptr<JpegPrefetch::Batch> m_ahead;
    int m_aheadIndex = -1;
    int m_unloaded = 0;
    // Why each photo of the copies gave no picture as the run began (None:
    // it gave one), and what the preparation of the spread last prepared
    // found otherwise.
    QHash<const Layer*, PhotoFault> m_faultsAtStart;
    QList<PhotoAsRead> m_readOtherwise;
    bool m_holdLoadsAhead = false;
    qsizetype m_photoBytes;
    // What the photos of the spread being drawn take, decoded for print.
    qsizetype m_photosInHand = 0;
};
