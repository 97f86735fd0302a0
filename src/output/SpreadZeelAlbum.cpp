#include "output/SpreadZeelAlbum.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "imaging/pipeline/JpegPrefetch.h"
#include "model/GroupHooks.h"
#include "model/SpreadItems.h"
#include "output/PrintDecodePlan.h"
#include "render/RenderCopy.h"
#include "render/SpreadPicture.h"

SpreadZeelAlbum::SpreadZeelAlbum(const QList<SpreadPtr>& spreads, Renderer render) : m_render(std::move(render))
{
    for (const SpreadPtr& spread : spreads)
        m_copies << (spread ? RenderCopy::takeRenderCopy(*spread) : SpreadPtr());
}

QImage SpreadZeelAlbum::printPicture(Spread& spread, int width, int height)
{
    // The whole spread at full output size, frames drawn anew, no captions.
    return SpreadRender::getPicture(spread, width, height, true, -1, 0, false);
}

Spread& SpreadZeelAlbum::copy(int index) const
{
    if (index < 0 || index >= m_copies.size() || !m_copies[index])
        throw NilObjectException(QStringLiteral("The spread is no longer in the run's album."));
    return *m_copies[index];
}

QString SpreadZeelAlbum::spreadName(int index) const
{
    return copy(index).Name();
}

namespace {
// The full-size loads raising a spread will ask for, started side by side
// ahead of it; a load asked differently simply reads its file itself.
QList<JpegPrefetch::Request> fullSizeLoads(const Spread& spread)
{
    QList<JpegPrefetch::Request> requests;
    auto request = [&](const QString& file, const QString& target, int reduction, bool colourAfterCut,
                       double rowsFrom, double rowsTo) {
        JpegPrefetch::Request r;
        r.file = file;
        r.size = QStringLiteral("Full");
        r.options.collectWarnings = true;
        r.options.target = target;
        r.options.printReduction = reduction;
        r.options.colourAfterCut = colourAfterCut;
        r.options.printRowsFrom = rowsFrom;
        r.options.printRowsTo = rowsTo;
        requests << r;
    };
    // Asked as the spread's own loads ask them (Spread::prepareForZeel), so
    // that those find these.
    const bool colourAfterCut = GroupHooks::hasColourConverter();
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        for (const LayerPtr& item : group->baseLayer->sublayers)
            if (item && SpreadItems::isImageItem(*item))
                request(item->ImagePath, QStringLiteral("SelectedProfile"), item->printReduction, colourAfterCut,
                        item->printRowsFrom, item->printRowsTo);
    }
    if (spread.BGimage && !spread.BGimage->ImagePath.isEmpty())
        request(spread.BGimage->ImagePath, QStringLiteral("sRGB"), 1, false, 0, 0);
    return requests;
}
} // namespace

SpreadZeelAlbum::~SpreadZeelAlbum()
{
    dropLoadAhead();
}

std::unique_ptr<JpegPrefetch::Batch> SpreadZeelAlbum::startLoads(Spread& spread)
{
    // Each photo decodes no larger than its print needs.
    PrintDecodePlan::plan(spread);
    return std::make_unique<JpegPrefetch::Batch>(fullSizeLoads(spread));
}

void SpreadZeelAlbum::loadAhead(int index)
{
    dropLoadAhead();
    m_ahead = startLoads(copy(index));
    m_aheadIndex = index;
}

void SpreadZeelAlbum::dropLoadAhead()
{
    m_ahead.reset();
    m_aheadIndex = -1;
}

void SpreadZeelAlbum::prepareForZeel(int index, QStringList& warnings)
{
    Spread& spread = copy(index);
    // The loads started ahead for this spread, or its own now; what the
    // spread does not take is dropped when this returns.
    std::unique_ptr<JpegPrefetch::Batch> prefetch;
    if (m_ahead && m_aheadIndex == index) {
        prefetch = std::move(m_ahead);
        m_aheadIndex = -1;
    } else {
        dropLoadAhead();
        prefetch = startLoads(spread);
    }
    bool whole = true;
    QStringList lines;
    {
        MessageSink::WarningCollector collector;
        whole = spread.prepareForZeel(true);
        lines = collector.warnings();
    }
    // A file the spread uses twice is reported once.
    lines.removeDuplicates();
    if (!whole) {
        // The run words the "Zeel Error!" line itself, ahead of the others.
        lines.removeAll(spread.zeelErrorLine());
        warnings << lines;
        throw RuntimeException(spread.zeelErrorLine());
    }
    warnings << lines;
}

QImage SpreadZeelAlbum::renderSpread(int index, int width, int height)
{
    if (!m_render)
        throw NilObjectException(QStringLiteral("No spread renderer was given to the zeel run."));
    return m_render(copy(index), width, height);
}

void SpreadZeelAlbum::restoreForRuntime(int index)
{
    // The copy's full-size pictures go with it.
    if (index >= 0 && index < m_copies.size() && m_copies[index]) {
        RenderCopy::releasePictures(*m_copies[index]);
        m_copies[index].reset();
    }
}
