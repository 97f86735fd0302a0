// The design canvas's pointer interaction inside the editor panel: the
// gestures (press, drag, release, hover) run over the panel's state through a
// small adapter and the canvas's events are handed to them; the group
// editing they end in lives in the editor's group-editing files.
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"
#include "editor/pictures/EditorPictures.h"
#include "editor/drops/DropLater.h"
#include "editor/pointer/CanvasCoordinates.h"
#include "editor/pointer/CanvasHover.h"
#include "editor/pointer/CanvasPaint.h"
#include "editor/pointer/CanvasPointer.h"
#include "editor/pointer/GroupMove.h"
#include "editor/pointer/SelectionBand.h"
#include "widgets/controls/TipOverlay.h"
#include "editor/pointer/TextBoxGestures.h"
#include "editor/preview/GroupHitTests.h"
#include "editor/preview/LayerToolbar.h"
#include "editor/preview/PixelationWarning.h"
#include "editor/resize/MarginDrag.h"
#include "editor/resize/ResizeDispatch.h"
#include "editor/snapping/PageSnap.h"
#include "editor/snapping/TextSnap.h"

#include "app/SmoothScaling.h"
#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "model/FolvaneProject.h"
#include "model/LayoutStrings.h"
#include "model/SelectedMargin.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "render/DisplayFlags.h"
#include "widgets/WidgetEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <cmath>

namespace {

QString preference(const QString& key)
{
    Preferences* prefs = appContext().prefs;
    return prefs ? prefs->getValue(key).toString() : QString();
}

// The open album as the snapping measures it; nothing without one.
std::optional<PageSnap::Album> snapAlbum(const ccZeel& panel)
{
    const FolvaneProject* album = panel.openProject();
    if (!album)
        return std::nullopt;
    return PageSnap::Album{album->Width(), album->Height(), album->DPI, album->Trim};
}

double safeInset(double dpi)
{
    return PageSnap::safeInset(preference(QStringLiteral("safeGuidesOn")), preference(QStringLiteral("safeGuidesValue")),
                               preference(QStringLiteral("safeGuidesUnits")), dpi);
}

void showGuideLines(ccZeel& panel, const std::vector<GroupSnap::GuideLine>& guides)
{
    for (const GroupSnap::GuideLine& g : guides)
        panel.linesToDraw.append(AligmentLine{g.margin, g.x1, g.x2, g.y1, g.y2});
}

// The pointer gestures' view of the panel: every answer is read from the
// panel when it is asked.
class PanelPointerHost : public PointerHost {
public:
    explicit PanelPointerHost(ccZeel& panel) : m_panel(panel) {}

    Spread* spread() const { return m_panel.currentSpread.get(); }

    bool hasSpread() const override { return spread() != nullptr; }
    QList<ZeelGroupPtr>* groups() override { return spread() ? &spread()->ZeelGroups : nullptr; }
    QList<TextPicturePtr>& texts() override
    {
        if (!spread())
            throw NilObjectException(QStringLiteral("text boxes without a current spread"));
        return spread()->txt;
    }
    SpreadPlacement placement() const override
    {
        const Spread* s = spread();
        if (!s)
            return {};
        return {s->spreadRTLeft, s->spreadRTTop, s->spreadRTScale, s->spreadRTWidth, s->spreadRTHeight};
    }
    double retina() const override { return ModuleImage::Retina; }

    bool gettingLayouts() const override { return m_panel.gettingLayouts; }
    bool loadingProject() const override { return m_panel.loadingProject; }
    bool outputRunning() const override
    {
        return m_panel.parentWindow && m_panel.parentWindow->zeelATronEntireProcessList();
    }

    bool withinMyBounds(ZeelGroup& group, qint64 X, qint64 Y) override
    {
        return EditorPreview::withinMyBounds(group, int(X), int(Y), hitContext());
    }
    bool withinLayerCropSlider(ZeelGroup& group, qint64 X, qint64 Y, const Layer& image) override
    {
        return EditorPreview::withinLayerCropSlider(group, int(X), int(Y), image, retina());
    }

    HoverRecord hoverRecord() const override
    {
        const Spread* s = spread();
        return s ? HoverRecord{s->currentHoveredZGUniqueId, s->currentHoveredLayer, s->changedHover} : HoverRecord{};
    }
    void setHoverRecord(const HoverRecord& record) override
    {
        if (Spread* s = spread()) {
            s->currentHoveredZGUniqueId = record.currentHoveredZGUniqueId;
            s->currentHoveredLayer = record.currentHoveredLayer;
            s->changedHover = record.changedHover;
        }
    }
    bool canvasEnabled() const override { return m_panel.CanvasPreview()->isEnabled(); }
    bool withinLayer(ZeelGroup& group, qint64 X, qint64 Y) override
    {
        EditorPreview::HitContext context = hitContext();
        const int iconWidth = context.warningIcon ? context.warningIcon->width() : 0;
        context.showPixelationWarning = [this, iconWidth](const QString& message, Layer&) {
            EditorPreview::showPixelationWarning(m_panel.pixelationWarning, m_panel.pixelationWarningFlag, &m_panel,
                                                 message, QCursor::pos(), int(iconWidth / retina()), retina(),
                                                 widgetTheme().FontSizeRegular);
        };
        return EditorPreview::withinLayer(group, int(X), int(Y), context);
    }
    bool pixelationWarningFlag() const override { return m_panel.pixelationWarningFlag; }
    void setPixelationWarningFlag(bool shown) override { m_panel.pixelationWarningFlag = shown; }
    void hidePixelationWarning() override
    {
        EditorPreview::hidePixelationWarningUnlessShown(m_panel.pixelationWarning, m_panel.pixelationWarningFlag);
    }

    bool cropViewShown() const override { return !m_panel.cropLayerPicture.isNull(); }
    void dropCropView() override { m_panel.cropLayerPicture = QImage(); }
    void setCursor(Qt::CursorShape shape) override { m_panel.CanvasPreview()->setCursor(shape); }

    void DrawPreview(bool flag, qint64 groupIndex) override { m_panel.DrawPreview(flag, groupIndex); }
    void DrawPreviewMouseMove() override { m_panel.DrawPreviewMouseMove(); }
    void AddState(const QString& label) override { m_panel.addUndoState(label); }
    ZeelGroupPtr currentZG() const override { return m_panel.currentZG; }
    void clearCurrentZG() override { m_panel.currentZG.reset(); }
    void setCurrentZeelGroup(qint64 index, bool force, bool deselectOthers) override
    {
        m_panel.setCurrentZeelGroup(index, force, deselectOthers, -1.0);
    }
    void mergeZGs() override { m_panel.mergeZGs(); }
    void RealActionMaxSpread(const ZeelGroupPtr& group) override { m_panel.RealActionMaxSpread(group, true); }
    void RealActionMaxPage(const ZeelGroupPtr& group) override { m_panel.RealActionMaxPage(group, true); }
    bool isMaxSpread(const ZeelGroup& group) const override { return group.isMaxSpread(); }
    bool isMaxPage(const ZeelGroup& group) const override { return group.isMaxPage(); }
    void handleLayerButtonEvents(const ZeelGroupPtr& group, QString& mouseUpAddState) override
    {
        m_panel.handleLayerButtonEvents(group);
        if (!m_panel.mouseUpAddState.isEmpty()) {
            mouseUpAddState = m_panel.mouseUpAddState;
            m_panel.mouseUpAddState.clear();
        }
    }
    void SelectZGfromSR(const RubberBand&) override { m_panel.SelectZGfromSR(); }
    void rejigTools() override { m_panel.rejigTools(); }
    void refreshSpreadSelector() override { m_panel.refreshSpreadSelector(m_panel.currentSpread); }
    void resizeGroup(ZeelGroup& group, qint64 X, qint64 Y, bool shift) override
    {
        const SpreadPlacement p = placement();
        if (!shift) {
            ResizeDispatch::adjustZGSizeFromCornerOREdge(group, X, Y, p.spreadRTScale, p.spreadRTWidth,
                                                         p.spreadRTHeight);
            return;
        }
        const FolvaneProject* album = m_panel.openProject();
        if (!album)
            throw NilObjectException(QStringLiteral("corner resize without an open album"));
        ResizeDispatch::adjustZGSizeFromCorner(group, X, p.spreadRTScale, p.spreadRTWidth, album->Width(),
                                               album->Height());
    }
    void dragMargin(ZeelGroup& group, qint64 X, qint64 Y) override
    {
        const CanvasGestureState& state = m_panel.canvasPointer().state();
        MarginDrag::adjustZGSizeFromMargin(group, X, Y, state.mouseDownX, state.mouseDownY,
                                           placement().spreadRTScale);
    }
    bool AssessForAligmentToPage(ZeelGroup& group) override
    {
        const auto album = snapAlbum(m_panel);
        QList<ZeelGroupPtr>* all = groups();
        if (!album || !all)
            return false;
        std::vector<GroupSnap::GuideLine> guides;
        const bool flag = PageSnap::AssessForAligmentToPage(*all, group, *album, safeInset(album->dpi),
                                                            cropViewShown(), guides);
        showGuideLines(m_panel, guides);
        return flag;
    }
    void AssessForAligmentToPageText(qint64 textIndex) override { m_panel.AssessForAligmentToPageText(textIndex); }
    void showGuides(const std::vector<GroupSnap::GuideLine>& guides) override { showGuideLines(m_panel, guides); }
    // The once-only tip on swapping, shown while a group of several images
    // is moved (the main window keeps the once-only mark).
    void showSwapTip() override
    {
        if (!m_panel.parentWindow)
            return;
        const QPoint pointer = QCursor::pos();
        m_panel.tipShownInGesture = true;
        m_panel.parentWindow->showTip(
            pointer.x(), pointer.y(), QStringLiteral("If you want to swap images..."),
            QStringLiteral("You can double click on an image in the collage, then drag it to swap.  Easy peasy."),
            QStringLiteral("WN"), QString(), QString(), 1);
    }

    DragLayer* currentDragLayer() override { return m_panel.currentDragLayer.get(); }
    void endPickUp() override
    {
        m_panel.currentDragLayer.reset();
        m_panel.dragLayerPicture = QImage();
    }
    void startSystemDrag(const QRect& rect, qint64 pictureSide, const QString& imagePath,
                         const QString& text) override;
    bool clearDropZone() override
    {
        Spread* s = spread();
        if (!s || s->dropZone.isEmpty())
            return false;
        s->dropZone.clear();
        return true;
    }
    void bandChanged(const std::optional<RubberBand>& band) override
    {
        if (!band) {
            m_panel.sr.reset();
            return;
        }
        if (!m_panel.sr)
            m_panel.sr = std::make_shared<SelectionRectangle>();
        *m_panel.sr = SelectionRectangle{band->h, band->l, band->t, band->w, band->x1, band->y1};
    }

    bool paintLayers(CanvasPaint::Layers&) override { return false; }
    void setSpreadPlacement(double left, double top) override
    {
        if (Spread* s = spread()) {
            s->spreadRTLeft = left;
            s->spreadRTTop = top;
        }
    }

private:
    const EditorPreview::HitContext& hitContext()
    {
        if (!m_context || m_context->retina != retina())
            m_context = EditorPreview::HitContext::fromResources(retina());
        return *m_context;
    }

    ccZeel& m_panel;
    std::optional<EditorPreview::HitContext> m_context;
};

void PanelPointerHost::startSystemDrag(const QRect& rect, qint64 pictureSide, const QString& imagePath,
                                       const QString& text)
{
    EditorCanvas* canvas = m_panel.CanvasPreview();
    auto* mime = new QMimeData;
    mime->setText(text);
    auto* drag = new QDrag(canvas);
    drag->setMimeData(mime);
    // The picture the picked-up photo holds (else the one picked up on the
    // canvas), never a decode of its file: the window's thread decodes
    // nothing, and a 24-megapixel photo held it for a good part of a second
    // as the drag began.
    QImage picture;
    if (const DragLayer* pick = m_panel.currentDragLayer.get(); pick && pick->sourceZG && pick->sourceZG->baseLayer) {
        const LayerList& items = pick->sourceZG->baseLayer->sublayers;
        if (pick->sourceLayerIndex >= 0 && pick->sourceLayerIndex < items.size() && items.at(pick->sourceLayerIndex)
            && items.at(pick->sourceLayerIndex)->ImagePath == imagePath)
            picture = items.at(pick->sourceLayerIndex)->origPicture();
    }
    if (picture.isNull())
        picture = m_panel.dragLayerPicture;
    if (!picture.isNull() && pictureSide > 0)
        drag->setPixmap(QPixmap::fromImage(
            SmoothScaling::scaledWithin(picture, QSize(int(pictureSide), int(pictureSide)))));
    drag->setHotSpot(canvas->mapFromGlobal(QCursor::pos()) - rect.topLeft());
    // The platform's drag takes the release of the press: once it returns,
    // the press is ended as its release would have ended it.
    {
        // The swap its drop makes is handled once the drag has ended.
        const DropLater::DragRunning running;
        drag->exec(Qt::CopyAction | Qt::MoveAction);
    }
    QPointer<EditorCanvas> alive(canvas);
    QTimer::singleShot(0, canvas, [alive] {
        if (alive)
            alive->finishPress(alive->mapFromGlobal(QCursor::pos()));
    });
}

bool shiftHeld(const EditorCanvas* canvas)
{
    return canvas->eventModifiers().testFlag(Qt::ShiftModifier);
}

bool commandOrControlNow()
{
    const Qt::KeyboardModifiers now = QGuiApplication::queryKeyboardModifiers();
    return now.testFlag(Qt::ControlModifier) || now.testFlag(Qt::MetaModifier);
}

// Keeps the panel's copies of the gesture fields, which its other parts
// read (the zeel button refuses to start during a press or a release).
void mirrorGesture(ccZeel& panel)
{
    const CanvasGestureState& s = panel.canvasPointer().state();
    panel.mouseDownX = s.mouseDownX;
    panel.mouseDownY = s.mouseDownY;
    panel.lastX = s.lastX;
    panel.lastY = s.lastY;
    panel.currentZGbeingRepositioned = s.currentZGbeingRepositioned;
    panel.currentZGbeingResizedFromCorner = s.currentZGbeingResizedFromCorner;
    panel.currentZGbeingSlidered = s.currentZGbeingSlidered;
    panel.currentTxtIndex = s.currentTxtIndex;
    panel.breakoutpoint = s.breakoutpoint;
}

// Sets a flag of the panel for the length of one event, on every way out.
struct EventFlag {
    bool& flag;
    explicit EventFlag(bool& f) : flag(f) { flag = true; }
    ~EventFlag() { flag = false; }
};

} // namespace

CanvasPointer& ccZeel::canvasPointer()
{
    return *m_pointer;
}

void ccZeel::connectPointer()
{
    m_pointerHost = std::make_unique<PanelPointerHost>(*this);
    m_pointer = std::make_unique<CanvasPointer>(*m_pointerHost);
    EditorCanvas* canvas = CanvasPreview();
    canvas->MouseDown = [this, canvas](int x, int y) {
        EventFlag pressing(inMouseDown);
        m_gestureDragged = false;
        const bool context = canvas->eventButton() == Qt::RightButton;
        const bool claimed = m_pointer->CanvasPreview_MouseDown(x, y, context, shiftHeld(canvas), commandOrControlNow());
        mirrorGesture(*this);
        return claimed;
    };
    canvas->MouseDrag = [this, canvas](int x, int y) {
        m_pointer->CanvasPreview_MouseDrag(x, y, shiftHeld(canvas));
        m_gestureDragged = true;
        mirrorGesture(*this);
    };
    canvas->MouseUp = [this](int x, int y) {
        EventFlag releasing(inMouseUp);
        m_pointer->CanvasPreview_MouseUp(x, y, commandOrControlNow());
        mirrorGesture(*this);
        // Whether or not the gesture recorded a state: a photo it shows
        // larger is decoded again at its new size, as after any edit.
        if (std::exchange(m_gestureDragged, false))
            m_pictures->refreshShownSoon();
        // The tip shown for the gesture has had its moment.
        if (std::exchange(tipShownInGesture, false))
            TipOverlay::closeAll();
    };
    canvas->MouseMove = [this](int x, int y) { m_pointer->CanvasPreview_MouseMove(x, y); };
    canvas->MouseEnter = [this] { CanvasPreview_MouseEnter(); };
    canvas->MouseExit = [this] { CanvasPreview_MouseExit(); };
    canvas->KeyDown = [this](const QString& key) { return CanvasPreview_KeyDown(key); };
    canvas->ContextMenu = [this, canvas](int x, int y, const QPoint& global) {
        QMenu menu(canvas);
        CanvasPreview_ConstructContextualMenu(&menu, x, y);
        if (menu.isEmpty())
            return;
        if (QAction* chosen = menu.exec(global))
            CanvasPreview_ContextualMenuAction(chosen);
    };
    // The paint puts the spread picture, crop view, pick-up and band; the
    // gap highlight and the image toolbars go over them. Nothing is painted
    // while the canvas is disabled. An output run renders copies of the
    // spreads, so the spread stays on show while it lasts; only the
    // controls drawn over it, which cannot be used then, are left out.
    std::function<void(QPainter&)> picture = canvas->Paint;
    canvas->Paint = [this, canvas, picture](QPainter& g) {
        if (!canvas->isEnabled() || !picture)
            return;
        picture(g);
        if (m_pointerHost->outputRunning())
            return;
        if (currentSpread && !currentPreviewPicture.isNull())
            CanvasPaint::paintGapAndToolbars(g, currentSpread->spreadRTLeft, currentSpread->spreadRTTop, hoveredGap(),
                                             currentSpread->ZeelGroups, ModuleImage::Retina);
    };
    CanvasPreview_Open();
}

void ccZeel::CanvasPreview_Open()
{
    // Pictures, JPEG files and text (an image dragged out of a group) may be
    // dropped on the canvas; the drop handling itself reads what arrives.
    CanvasPreview()->setAcceptDrops(true);
}

bool ccZeel::CanvasPreview_KeyDown(const QString& key)
{
    const bool used = KeyHandler(key);
    if (used) {
        smRef(true);
        CanvasPreview()->repaint();
    }
    return used;
}

bool ccZeel::CanvasPreview_ConstructContextualMenu(QMenu* base, int x, int y)
{
    try {
        if (!currentSpread)
            throw NilObjectException(QStringLiteral("context menu without a current spread"));
        const auto pos = CanvasCoordinates::toSpreadPixels(x, y, currentSpread->spreadRTLeft,
                                                           currentSpread->spreadRTTop, ModuleImage::Retina);
        return doTheRightClickMenu(base, pos.X, pos.Y);
    } catch (const NilObjectException&) {
        return false;
    }
}

bool ccZeel::CanvasPreview_ContextualMenuAction(QAction* hitItem)
{
    return doTheRightClickMenuAction(hitItem);
}

void ccZeel::CanvasPreview_MouseEnter()
{
    CanvasPreview()->setFocus(Qt::MouseFocusReason);
}

void ccZeel::CanvasPreview_MouseExit()
{
    m_pointer->CanvasPreview_MouseExit();
}

std::shared_ptr<SelectedMargin> ccZeel::smRef(bool clear)
{
    return CanvasHover::smRef(currentSpread ? &currentSpread->ZeelGroups : nullptr, clear);
}

std::optional<QRectF> ccZeel::hoveredGap()
{
    const std::shared_ptr<SelectedMargin> m = smRef(false);
    if (!m)
        return std::nullopt;
    return QRectF(m->l, m->t, m->w, m->h);
}

void ccZeel::AssessForAligmentToPageText(qint64 textIndex)
{
    const auto album = snapAlbum(*this);
    if (!currentSpread || !album)
        return;
    std::vector<GroupSnap::GuideLine> guides;
    TextSnap::AssessForAligmentToPageText(currentSpread->txt, textIndex, *album, safeInset(album->dpi), guides);
    showGuideLines(*this, guides);
}
