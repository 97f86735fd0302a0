#pragma once
// What the canvas pointer gestures need of the editor that hosts the canvas:
// the current spread's groups, text boxes and placement, the busy flags, the
// group hit tests, and the editor operations a gesture ends in (redraw, undo
// state, current group, merge, refits, selection by rubber band). The editor
// implements it; tests implement it over a small spread.
#include "model/EditingRecords.h"
#include "model/TextPicture.h"
#include "model/ZeelGroup.h"
#include "editor/snapping/GroupSnap.h"

#include <QList>
#include <optional>
#include <QRect>
#include <QString>
#include <Qt>

namespace CanvasPaint {
struct Layers;
}

struct SpreadPlacement {
    double spreadRTLeft = 0; // canvas points, written by the paint
    double spreadRTTop = 0;
    double spreadRTScale = 0; // spread pixels per album pixel
    double spreadRTWidth = 0; // spread pixels
    double spreadRTHeight = 0;
};

struct RubberBand {
    qint64 x1 = 0, y1 = 0, l = 0, t = 0, w = 0, h = 0;
};

class PointerHost {
public:
    virtual ~PointerHost() = default;

    // --- The spread on the canvas (groups null: the spread has no array)
    virtual bool hasSpread() const = 0;
    virtual QList<ZeelGroupPtr>* groups() = 0;
    virtual QList<TextPicturePtr>& texts() = 0;
    virtual SpreadPlacement placement() const = 0;
    virtual double retina() const = 0;

    // --- Busy flags
    virtual bool gettingLayouts() const = 0;
    virtual bool loadingProject() const = 0;
    virtual bool outputRunning() const = 0;

    // --- Hit tests of the preview (they set the group's anchor and toolbar flag)
    virtual bool withinMyBounds(ZeelGroup& group, qint64 X, qint64 Y) = 0;
    virtual bool withinLayerCropSlider(ZeelGroup& group, qint64 X, qint64 Y, const Layer& image) = 0;

    // --- Hover (the spread's record of the hovered group and image)
    struct HoverRecord {
        QString currentHoveredZGUniqueId;
        qint64 currentHoveredLayer = -1;
        bool changedHover = false;
    };
    virtual HoverRecord hoverRecord() const = 0;
    virtual void setHoverRecord(const HoverRecord& record) = 0;
    virtual bool canvasEnabled() const = 0;
    // The preview's image hit test: marks the images' hover and toolbar
    // buttons and shows the upscale warning (which sets the warning flag).
    virtual bool withinLayer(ZeelGroup& group, qint64 X, qint64 Y) = 0;
    virtual bool pixelationWarningFlag() const = 0;
    virtual void setPixelationWarningFlag(bool shown) = 0;
    virtual void hidePixelationWarning() = 0;

    // --- Crop view and cursor
    virtual bool cropViewShown() const = 0;
    virtual void dropCropView() = 0;
    virtual void setCursor(Qt::CursorShape shape) = 0;

    // --- Editor operations
    virtual void DrawPreview(bool flag, qint64 groupIndex) = 0;
    virtual void DrawPreviewMouseMove() = 0;
    virtual void AddState(const QString& label) = 0;
    virtual ZeelGroupPtr currentZG() const = 0;
    virtual void clearCurrentZG() = 0;
    virtual void setCurrentZeelGroup(qint64 index, bool force, bool deselectOthers) = 0;
    // The dragged current group goes into the group marked as the drop
    // target, whatever the two hold; nothing changes without one.
    virtual void mergeZGs() = 0;
    virtual void RealActionMaxSpread(const ZeelGroupPtr& group) = 0;
    virtual void RealActionMaxPage(const ZeelGroupPtr& group) = 0;
    virtual bool isMaxSpread(const ZeelGroup& group) const = 0;
    virtual bool isMaxPage(const ZeelGroup& group) const = 0;
    virtual void handleLayerButtonEvents(const ZeelGroupPtr& group, QString& mouseUpAddState) = 0;
    virtual void SelectZGfromSR(const RubberBand& band) = 0;
    virtual void rejigTools() = 0;
    virtual void refreshSpreadSelector() = 0;
    // One handle-resize step (shift: the corner resize that keeps the layout).
    virtual void resizeGroup(ZeelGroup& group, qint64 X, qint64 Y, bool shift) = 0;
    virtual void dragMargin(ZeelGroup& group, qint64 X, qint64 Y) = 0;
    // Page snapping of the moved selection (the page flag the group snapping
    // receives); text snapping.
    virtual bool AssessForAligmentToPage(ZeelGroup& group) = 0;
    virtual void AssessForAligmentToPageText(qint64 textIndex) = 0;
    // Guide lines of the group snapping, shown by the next redraw.
    virtual void showGuides(const std::vector<GroupSnap::GuideLine>& guides) = 0;
    virtual void showSwapTip() = 0;

    // --- Swapping images ("Switch" mode)
    // The image picked up by a double-click, or null.
    virtual DragLayer* currentDragLayer() = 0;
    // Ends the pick-up: the picked image and its overlay go.
    virtual void endPickUp() = 0;
    // Starts the system drag of a picked-up image: rect in canvas points, the
    // drag picture's longer side, the image file, and the text "draglayer".
    // The platform's drag swallows the release of the press: the host calls
    // the release itself once the drag returns, and defers the processing of
    // a drop made during it.
    virtual void startSystemDrag(const QRect& rect, qint64 pictureSide, const QString& imagePath,
                                 const QString& text) = 0;
    // Empties the spread's drop-zone mark; true when there was one.
    virtual bool clearDropZone() = 0;

    // The rubber band changed (null: it ended); the paint draws it.
    virtual void bandChanged(const std::optional<RubberBand>& band) = 0;

    // --- Paint
    // Fills what the paint draws; false when nothing is to be painted at all
    // (no spread, an output run, a disabled canvas).
    virtual bool paintLayers(CanvasPaint::Layers& layers) = 0;
    // Stores where the paint put the spread picture (canvas points).
    virtual void setSpreadPlacement(double spreadRTLeft, double spreadRTTop) = 0;
};
