#include "output/SpreadZeelAlbum.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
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

void SpreadZeelAlbum::prepareForZeel(int index, QStringList& warnings)
{
    Spread& spread = copy(index);
    bool whole = true;
    QStringList lines;
    {
        MessageSink::WarningCollector collector;
        whole = spread.prepareForZeel(true);
        lines = collector.warnings();
    }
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
