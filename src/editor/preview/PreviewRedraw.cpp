#include "editor/preview/PreviewRedraw.h"

#include "app/Exceptions.h"
#include "editor/preview/CropOverlay.h"
#include "editor/preview/PictureDrawing.h"
#include "editor/preview/PreviewBasics.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "model/Layer.h"
#include "model/ZeelGroup.h"

#include <QFontMetrics>
#include <QPainter>

namespace EditorPreview {

namespace {

bool guardsPass(PreviewHost& host)
{
    return host.drawPreviewOn() && host.hasParentWindow() && host.openAlbum().has_value() && host.hasCurrentSpread();
}

} // namespace

// Step 8: the current group falls back to the selected group with the
// lowest index; the Mix-it-Up buttons show for a group of several images
// or a selection of several groups.
void updateSelectionControls(PreviewHost& host)
{
    int count = 0;
    for (const auto& group : host.spreadGroups()) {
        if (!group)
            throw NilObjectException(QStringLiteral("group"));
        if (!group->selected)
            continue;
        if (!host.currentZG())
            host.setCurrentZG(group);
        ++count;
    }
    const auto current = host.currentZG();
    const bool mixItUp = current && current->baseLayer && (current->baseLayer->sublayers.size() > 1 || count > 1);
    if (mixItUp) {
        if (!host.cropPanelVisible())
            host.setMixItUpButtonsVisible(true);
        if (count > 1) {
            host.setMixItUpButtonsVisible(true);
            host.clearDesignsGrid();
        }
    } else {
        host.setMixItUpButtonsVisible(false);
        host.clearDesignsGrid();
    }
}

QSize previewBox(const QSize& canvasPoints, double retina)
{
    return QSize(cut((canvasPoints.width() - 25) * retina), cut((canvasPoints.height() - 25) * retina));
}

bool safeGuidesDrawn(const QString& safeGuidesOn)
{
    return safeGuidesOn.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void drawPreview(PreviewHost& host, bool redrawGroups, qint64 groupIndex)
{
    if (!guardsPass(host))
        return;
    const QSize box = previewBox(host.canvasSize(), host.retina());
    const AlbumGeometry album = *host.openAlbum();

    // The overlays are drawn into the spread's buffer itself; the preview
    // picture shares it once drawing is over, so no copy is ever made.
    QImage* picture = nullptr;
    std::optional<PaintTarget> target;
    auto publish = [&] {
        if (target)
            target->end();
        host.currentPreviewPicture() = picture ? *picture : QImage();
    };
    try {
        host.handleZGPersists();
        host.currentPreviewPicture() = QImage();
        if (host.renderDesignTimePicture(box.width(), box.height(), redrawGroups, groupIndex)) {
            picture = host.spreadBuffer();
            if (picture && picture->isNull())
                picture = nullptr;
        }
        target.emplace(picture);
        const SpreadFrame frame = host.spreadFrame();
        const QSize pictureSize = picture ? picture->size() : QSize();

        drawWarningMarks(*target, host.spreadGroups(), frame.rtScale, namedPicture(QStringLiteral("bluewarning")));

        const auto current = host.currentZG();
        if (current && current->hover)
            cropOverlayStep(current.get(), true, pictureSize, host.cropLayerPicture());
        else
            host.cropLayerPicture() = QImage();

        drawGuideLines(*target, host.linesToDraw(), frame.rtScale);

        if (safeGuidesDrawn(host.preference(QStringLiteral("safeGuidesOn"))))
            drawSafeGuides(*target, host.preference(QStringLiteral("safeGuidesOn")),
                           host.preference(QStringLiteral("safeGuidesValue")),
                           host.preference(QStringLiteral("safeGuidesUnits")), album.DPI, frame.rtScale,
                           frame.rtWidth, frame.rtHeight);

        if (host.grid()) {
            host.setMarkerStep(0);
            RulerInput in;
            in.albumWidth = album.Width;
            in.albumHeight = album.Height;
            in.dpi = album.DPI;
            in.units = album.Units;
            in.scale = frame.rtScale;
            in.pictureWidth = frame.rtWidth;
            in.pictureHeight = frame.rtHeight;
            in.retina = host.retina();
            host.setMarkerStep(drawRulers(*target, in));
        }

        host.clearLinesToDraw();
        updateSelectionControls(host);
    } catch (const NilObjectException&) {
        publish();
        return;
    }
    publish();
    host.repaintCanvasNow();
}

void drawPreviewMouseMove(PreviewHost& host)
{
    if (!guardsPass(host))
        return;
    QImage hover = host.mouseMovePicture();
    // The hover changed nothing: the canvas keeps the picture it shows.
    if (hover.isNull())
        return;
    host.currentPreviewPicture() = hover;
    const auto current = host.currentZG();
    cropOverlayStep(current.get(), true, hover.size(), host.cropLayerPicture());
    host.repaintCanvasNow();
}

void drawPreviewDragLayer(PreviewHost& host)
{
    if (!guardsPass(host))
        return;
    const std::optional<DragPick> pick = host.currentDragLayer();
    if (!pick)
        return;
    if (!pick->sourceZG) {
        host.dragLayerPicture() = QImage();
        return;
    }
    QImage* buffer = host.spreadBuffer();
    if (host.currentPreviewPicture().isNull() && buffer)
        host.currentPreviewPicture() = *buffer;
    if (!buffer || buffer->isNull())
        return;
    QImage& overlay = host.dragLayerPicture();
    overlay = ModuleImage::SmartCreateNewPicture(overlay, buffer->width(), buffer->height());
    if (overlay.isNull())
        return;

    const ZeelGroup& source = *pick->sourceZG;
    if (!source.baseLayer || pick->sourceLayerIndex < 0
        || pick->sourceLayerIndex >= source.baseLayer->sublayers.size())
        return;
    const LayerPtr image = source.baseLayer->sublayers.at(pick->sourceLayerIndex);
    if (!image)
        return;
    // The marks sit on the picked-up image in its own group.
    const QRectF frame = currentLayerFrame(&source, true, *image);
    const double PL = frame.left(), PT = frame.top(), PW = frame.width(), PH = frame.height();
    const double R = host.retina();

    QPainter g(&overlay);
    g.fillRect(cut(PL), cut(PT), cut(PW), cut(PH), QColor(153, 153, 153, 136));
    insideOutline(g, cut(PL), cut(PT), cut(PW), cut(PH), 1, QColor(17, 17, 17));
    insideOutline(g, cut(PL + 1), cut(PT + 1), cut(PW - 2), cut(PH - 2), 1, QColor(238, 238, 238));

    const QString label = QStringLiteral("Drag to switch");
    QFont font = g.font();
    font.setBold(true);
    font.setPixelSize(std::max(1, cut(13 * R)));
    g.setFont(font);
    const QFontMetrics metrics(font);
    const double wrap = PW - 16 * R;
    const int th = metrics.boundingRect(QRect(0, 0, std::max(1, cut(wrap)), 100000), Qt::TextWordWrap, label).height();
    const int tw = cut(metrics.horizontalAdvance(label));
    if (wrap > tw) {
        // It fits on one line, so the wrapped text is that line.
        const int tx = cut((PW - tw) / 2), ty = cut((th + PH) / 2);
        g.setPen(QColor(34, 34, 34, 221));
        g.drawText(cut(tx + PL + 1), cut(ty + PT + 1), label);
        g.setPen(QColor(238, 238, 238));
        g.drawText(cut(tx + PL), cut(ty + PT), label);
    }

    if (pick->destZG && pick->destZG->baseLayer && pick->destLayerIndex >= 0
        && pick->destLayerIndex < pick->destZG->baseLayer->sublayers.size()) {
        const ZeelGroup& dest = *pick->destZG;
        const LayerPtr target = dest.baseLayer->sublayers.at(pick->destLayerIndex);
        const bool itself = pick->destLayerIndex == pick->sourceLayerIndex && dest.UniqueId == source.UniqueId;
        if (target && !itself)
            g.fillRect(cut(dest.runTimeLeft() + target->left), cut(dest.runTimeTop() + target->top),
                       cut(target->Width), cut(target->Height), QColor(0, 0, 0, 153));
    }
    g.end();
    host.repaintCanvasLater();
}

} // namespace EditorPreview
