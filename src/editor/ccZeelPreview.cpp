// The editor's canvas picture: the three redraws of the preview drawing run
// over the panel's own state through a small adapter, and the canvas paints
// the picture they leave in currentPreviewPicture.
#include "app/Answers.h"
#include "app/GuiGiveWay.h"
#include "app/MemoryShort.h"
#include "app/PictureMemory.h"
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"
#include "editor/pointer/CanvasPaint.h"
#include "editor/preview/ModelRecords.h"
#include "editor/preview/PreviewRedraw.h"

#include <QPointer>
#include <new>
#include <utility>

#include "app/AppContext.h"
#include "model/FolvaneProject.h"
#include "model/LoadsElsewhere.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "render/PlacementRepair.h"
#include "render/SpreadRender.h"

#include <QPainter>

namespace {

// The preview drawing's view of the panel: every answer is read from the
// panel at the moment it is asked, so nothing is cached between redraws.
class PanelPreviewHost : public EditorPreview::PreviewHost {
public:
    explicit PanelPreviewHost(ccZeel& panel) : m_panel(panel) {}

    bool drawPreviewOn() const override { return ModuleImage::DrawPreviewOn; }
    double retina() const override { return ModuleImage::Retina; }
    bool hasParentWindow() const override { return m_panel.parentWindow != nullptr; }
    std::optional<EditorPreview::AlbumGeometry> openAlbum() const override
    {
        const FolvaneProject* album = m_panel.openProject();
        if (!album)
            return std::nullopt;
        return EditorPreview::AlbumGeometry{album->Width(), album->Height(), album->DPI, album->Units};
    }
    bool hasCurrentSpread() const override { return m_panel.currentSpread != nullptr; }
    QSize canvasSize() const override { return m_panel.CanvasPreview()->size(); }

    QList<ZeelGroupPtr> spreadGroups() const override { return m_panel.currentSpreadGroups(); }
    EditorPreview::SpreadFrame spreadFrame() const override
    {
        const Spread* s = m_panel.currentSpread.get();
        if (!s)
            return {};
        return EditorPreview::SpreadFrame{s->spreadRTWidth, s->spreadRTHeight, s->spreadRTScale};
    }
    void handleZGPersists() override
    {
        if (m_panel.currentSpread)
            SpreadRender::fitKeptGroupsOnTheCanvas(*m_panel.currentSpread);
    }
    bool renderDesignTimePicture(double width, double height, bool redrawGroups, qint64 groupIndex) override
    {
        if (!m_panel.currentSpread)
            return false;
        return !SpreadRender::getDesignTimePicture(*m_panel.currentSpread, width, height, redrawGroups,
                                                   static_cast<int>(groupIndex))
                    .isNull();
    }
    QImage mouseMovePicture() override
    {
        return m_panel.currentSpread ? SpreadRender::getMouseMovePicture(*m_panel.currentSpread) : QImage();
    }
    QImage* spreadBuffer() override { return m_panel.currentSpread ? &m_panel.currentSpread->buffer : nullptr; }

    QImage& currentPreviewPicture() override { return m_panel.currentPreviewPicture; }
    QImage& cropLayerPicture() override { return m_panel.cropLayerPicture; }
    QImage& dragLayerPicture() override { return m_panel.dragLayerPicture; }
    ZeelGroupPtr currentZG() const override { return m_panel.currentZG; }
    void setCurrentZG(const ZeelGroupPtr& group) override { m_panel.currentZG = group; }
    QList<EditorPreview::GuideLine> linesToDraw() const override
    {
        return EditorPreview::toGuideLines(m_panel.linesToDraw);
    }
    void clearLinesToDraw() override { m_panel.linesToDraw.clear(); }
    bool grid() const override { return m_panel.grid; }
    void setMarkerStep(double step) override { m_panel.markerStep = step; }
    std::optional<EditorPreview::DragPick> currentDragLayer() const override
    {
        if (!m_panel.currentDragLayer)
            return std::nullopt;
        return EditorPreview::toDragPick(*m_panel.currentDragLayer);
    }
    QString preference(const QString& key) const override
    {
        Preferences* prefs = appContext().prefs;
        return prefs ? prefs->getValue(key).toString() : QString();
    }

    bool cropPanelVisible() const override { return m_panel.CCCrop1()->isVisible(); }
    void setMixItUpButtonsVisible(bool visible) override
    {
        m_panel.WQButtonShuffle()->setVisible(visible);
        m_panel.WQButtonBack()->setVisible(visible);
    }
    void clearDesignsGrid() override { m_panel.clearDesignsGrid(); }
    void repaintCanvasNow() override { m_panel.CanvasPreview()->repaint(); }
    void repaintCanvasLater() override { m_panel.CanvasPreview()->update(); }

private:
    ccZeel& m_panel;
};

} // namespace

FolvaneProject* ccZeel::openProject() const
{
    return parentWindow ? parentWindow->openAlbum() : nullptr;
}

void ccZeel::DrawPreview(bool flag, qint64 groupIndex)
{
    // Asked while a long drawing or layout lets the window answer (a timer,
    // a queued redraw): drawn once that work has ended, not in its middle.
    if (GuiGiveWay::answering()) {
        if (!std::exchange(m_redrawAfterGivingWay, true))
            GuiGiveWay::whenDone([editor = QPointer<ccZeel>(this)] {
                if (editor)
                    editor->DrawPreview(true, -1);
            });
        return;
    }
    m_redrawAfterGivingWay = false;
    ++m_drawPreviewCount;
    // Drawn whole: every picture that came so far is in it.
    m_arrivedSinceDrawn.clear();
    m_arrivedShapesKept = true;
    m_drawnBox = EditorPreview::previewBox(CanvasPreview()->size(), ModuleImage::Retina);
    // Memory that runs out while the canvas is drawn ends the drawing, told
    // once (a command that has it thrown on undoes itself instead): the
    // design is only read here.
    try {
        // A photo of the spread deleted or emptied since it was last looked
        // at is drawn as missing now; a photo looked at is looked at again
        // once its file may have changed (photosMayHaveChanged).
        if (photosNotLookedAt())
            findPhotosGone(false);
        PanelPreviewHost host(*this);
        const LoadsElsewhere::Scope decodedOnWorkers;
        const PictureMemory::WindowDrawing reusedMemory;
        EditorPreview::drawPreview(host, flag, groupIndex);
    } catch (const std::bad_alloc&) {
        if (MemoryShort::Thrown::active())
            throw;
        MessageSink::showOnce(SpreadRender::outOfMemoryMessage());
    }
    // The drawing may have found a photo that gives no picture the design
    // can take.
    tellPhotosFoundFaulty();
    // The Color row's swatches follow the spread and the group drawn (a new
    // spread, another current group, an undo).
    CanvasBGColor()->update();
    CanvasMarginColor()->update();
}

void ccZeel::settleSelectionControls()
{
    PanelPreviewHost host(*this);
    EditorPreview::updateSelectionControls(host);
}

void ccZeel::DrawPreviewMouseMove()
{
    PanelPreviewHost host(*this);
    const LoadsElsewhere::Scope decodedOnWorkers;
    const PictureMemory::WindowDrawing reusedMemory;
    EditorPreview::drawPreviewMouseMove(host);
}

void ccZeel::DrawPreviewDragLayer()
{
    PanelPreviewHost host(*this);
    const LoadsElsewhere::Scope decodedOnWorkers;
    const PictureMemory::WindowDrawing reusedMemory;
    EditorPreview::drawPreviewDragLayer(host);
}

void ccZeel::CanvasPreview_Paint(QPainter& g)
{
    EditorCanvas* canvas = CanvasPreview();
    CanvasPaint::Layers layers;
    layers.preview = currentPreviewPicture;
    layers.cropView = cropLayerPicture;
    layers.pickUp = dragLayerPicture;
    if (sr)
        layers.band = RubberBand{sr->x1, sr->y1, sr->l, sr->t, sr->w, sr->h};
    const auto placement = CanvasPaint::paint(g, canvas->size(), layers, ModuleImage::Retina);
    if (placement && currentSpread) {
        currentSpread->spreadRTLeft = placement->left;
        currentSpread->spreadRTTop = placement->top;
    }
}
