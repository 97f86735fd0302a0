#include "render/SpreadPicture.h"

#include "app/BandedDrawing.h"
#include "app/Exceptions.h"
#include "app/PictureMemory.h"
#include "app/WholeNumbers.h"
#include "imaging/pipeline/PictureForms.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "model/FolvaneProject.h"
#include "model/GroupHooks.h"
#include "model/LayoutStrings.h"
#include "model/Spread.h"
#include "render/FileNameCaptions.h"
#include "render/PlacementRepair.h"
#include "render/TextLayerBuffers.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {
constexpr double kMaxRenderSide = 32000;
// Each restart settles one placement request for good, so a chain longer
// than this can only be a loop; it ends the rendering as a failure.
constexpr int kMaxRestarts = 100;

struct Request {
    double fitWidth;
    double fitHeight;
    bool refreshFrames;
    int refreshIndex;
    int mode;
    bool showTextBounds;
};

enum class Outcome { Done, Refused, Restart };

const FolvaneProject& albumOf(const Spread& spread)
{
    if (!spread.vqp)
        throw NilObjectException(QStringLiteral("A spread without album cannot be rendered"));
    return *spread.vqp;
}

// The designs grid follows the layout of the group last drawn in the
// editor; a worker's rendering of its own copy leaves the grid alone.
void noteLayoutInEditor(const QString& layout)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        ModuleImage::setCurrentImageLayout(layout);
}

void drawBackgroundImage(QPainter& g, Layer& layer, const QImage& target)
{
    QImage source = layer.p();
    if (layer.shouldSharpen)
        source = GroupHooks::sharpen(ModuleImage::cloneImage(source));
    g.setOpacity(1.0 - double(layer.opaqueness) / 100.0);
    ModuleImage::DrawPictureBetter(&g, source, 0, 0, target.width(), target.height(), 0, 0, source.width(),
                                   source.height());
    g.setOpacity(1.0);
}

Outcome renderOnce(Spread& spread, const Request& r)
{
    const FolvaneProject& album = albumOf(spread);
    spread.spreadRTWidth = ModuleImage::getAspectRatioWidth(album.Width(), album.Height(), r.fitWidth, r.fitHeight);
    spread.spreadRTHeight = ModuleImage::getAspectRatioHeight(album.Width(), album.Height(), r.fitWidth, r.fitHeight);
    if (spread.spreadRTWidth <= 0 || spread.spreadRTHeight <= 0 || spread.spreadRTWidth > kMaxRenderSide
        || spread.spreadRTHeight > kMaxRenderSide)
        return Outcome::Refused;

    const int width = static_cast<int>(spread.spreadRTWidth);
    const int height = static_cast<int>(spread.spreadRTHeight);
    const QColor ground = spread.bgColor.toQColor();
    // A new picture under an opaque ground is made with the ground in it, on
    // every core (the same pixels as filling it); otherwise it is cleared and
    // the ground painted over it.
    const bool filledNew = r.mode <= 1 && ground.alpha() == 255 && spread.buffer.size() != QSize(width, height)
                           && width <= PictureForms::kMaxSide && height <= PictureForms::kMaxSide;
    if (filledNew)
        spread.buffer = PictureMemory::newFilledPicture(width, height, QImage::Format_ARGB32_Premultiplied, ground);
    else
        spread.buffer = ModuleImage::SmartCreateNewPicture(spread.buffer, width, height);
    if (spread.buffer.isNull())
        return Outcome::Refused;

    QPainter g(&spread.buffer);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const int pictureWidth = spread.buffer.width();
    const int pictureHeight = spread.buffer.height();

    if (r.mode <= 1 && !filledNew)
        g.fillRect(0, 0, pictureWidth, pictureHeight, ground);

    const LayerPtr background = spread.BGimage;
    if (background && !background->ImagePath.isEmpty()) {
        if (r.mode <= 1)
            drawBackgroundImage(g, *background, spread.buffer);
        if (r.mode >= 1)
            FileNameCaptions::drawBackgroundCaption(g, *background, pictureHeight);
    }

    spread.spreadRTScale = spread.spreadRTWidth / album.Width();
    const double scale = spread.spreadRTScale;

    const int groupCount = spread.ZeelGroups.size();
    for (int i = 0; i < groupCount; ++i) {
        if (i >= spread.ZeelGroups.size())
            throw OutOfBoundsException(QStringLiteral("A group left the spread while it was rendered"));
        const ZeelGroupPtr group = spread.ZeelGroups.at(i);
        if (!group)
            throw NilObjectException(QStringLiteral("A spread's group is missing"));
        noteLayoutInEditor(group->LayoutCode);

        const qint64 w = std::lround(group->width() * scale);
        const qint64 h = std::lround(group->height() * scale);
        const bool regenerate = r.refreshFrames && !(r.refreshIndex >= 0 && r.refreshIndex != i);
        const QImage frame = group->DrawPreviewPictureFrame(w, h, regenerate);
        if (frame.isNull())
            continue;

        group->setRunTimeWidth(frame.width());
        group->setRunTimeHeight(frame.height());
        group->setRunTimeLeft(group->left * scale);
        group->setRunTimeTop(group->top * scale);
        if (group->runtimeRight > 0)
            group->setRunTimeLeft(group->runtimeRight - group->runTimeWidth());
        if (group->runtimeBottom > 0)
            group->setRunTimeTop(group->runtimeBottom - group->runTimeHeight());

        if (SpreadRender::repairGroupPlacement(*group, scale, r.fitHeight))
            return Outcome::Restart;

        if (r.mode <= 1) {
            const QPoint at(truncatedInteger<int>(group->runTimeLeft()), truncatedInteger<int>(group->runTimeTop()));
            // A print-size group goes onto the spread in bands of rows on
            // every core; the painter holds nothing that changes its pixels.
            if (spread.buffer.depth() == 32 && g.opacity() == 1.0 && !g.hasClipping() && g.transform().isIdentity()
                && g.compositionMode() == QPainter::CompositionMode_SourceOver)
                BandedDrawing::draw(spread.buffer, {{at, frame, QSize(), 0}});
            else
                ModuleImage::DrawPictureBetter(&g, frame, at.x(), at.y(), 0, 0, 0, 0, 0, 0);
        }
        if (r.mode >= 1)
            FileNameCaptions::drawGroupCaptions(g, *group);
    }

    if (r.mode > 1)
        return Outcome::Done;

    SpreadRender::drawTextBoxes(g, spread, QSize(pictureWidth, pictureHeight), r.showTextBounds);
    return Outcome::Done;
}

} // namespace

QImage SpreadRender::getPicture(Spread& spread, double fitWidth, double fitHeight, bool refreshFrames,
                                int refreshIndex, int renderMode, bool showTextBounds)
{
    const Request request{fitWidth, fitHeight, refreshFrames, refreshIndex, std::clamp(renderMode, 0, 2),
                          showTextBounds};
    // The spread's groups look for each missing photo's file once.
    const Layer::FrameReadsOnce lookOnce;
    try {
        for (int attempt = 0; attempt <= kMaxRestarts; ++attempt) {
            switch (renderOnce(spread, request)) {
            case Outcome::Done:
                return spread.buffer;
            case Outcome::Refused:
                return QImage();
            case Outcome::Restart:
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        if (FailuresThrown::active())
            throw;
    } catch (const OutOfBoundsException&) {
        if (FailuresThrown::active())
            throw;
    }
    return QImage();
}

namespace {
thread_local bool t_failuresThrown = false;
} // namespace

SpreadRender::FailuresThrown::FailuresThrown() : m_before(std::exchange(t_failuresThrown, true)) {}

SpreadRender::FailuresThrown::~FailuresThrown()
{
    t_failuresThrown = m_before;
}

bool SpreadRender::FailuresThrown::active()
{
    return t_failuresThrown;
}
