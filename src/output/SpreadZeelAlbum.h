#pragma once
// The album as a zeel run sees it: render copies of the album's spreads,
// taken on the GUI thread when the run starts, each group with its own
// style (rendering writes into it, and the editor's groups must not see
// that). The output thread raises one copy to full pictures, renders it and
// drops it again, so the editor's spreads are never touched.
#include "imaging/pipeline/JpegPrefetch.h"
#include "model/Spread.h"
#include "output/ZeelAlbum.h"

#include <functional>
#include <memory>

class SpreadZeelAlbum : public ZeelAlbum {
public:
    // Draws a prepared spread at the given full output size (the spread
    // renderer's getPicture, without captions).
    using Renderer = std::function<QImage(Spread& spread, int width, int height)>;

    SpreadZeelAlbum(const QList<SpreadPtr>& spreads, Renderer render = printPicture);
    ~SpreadZeelAlbum() override;
    static QImage printPicture(Spread& spread, int width, int height);

    int spreadCount() const override { return m_copies.size(); }
    QString spreadName(int index) const override;
    void prepareForZeel(int index, QStringList& warnings) override;
    QImage renderSpread(int index, int width, int height) override;
    void restoreForRuntime(int index) override;
    void loadAhead(int index) override;
    void dropLoadAhead() override;

private:
    Spread& copy(int index) const;
    // Plans the spread's decodes and starts its loads side by side.
    static std::unique_ptr<JpegPrefetch::Batch> startLoads(Spread& spread);

    QList<SpreadPtr> m_copies;
    Renderer m_render;
    // The loads started ahead for spread m_aheadIndex.
    std::unique_ptr<JpegPrefetch::Batch> m_ahead;
    int m_aheadIndex = -1;
};
