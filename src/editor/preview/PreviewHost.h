#pragma once
// What the editor canvas's three redraws need of the editor panel, its
// spread, its album and its controls. The editor panel answers through an
// implementation of this interface; the redraws hold no state of their own.
#include "editor/preview/CanvasOverlays.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

class ZeelGroup;

namespace EditorPreview {

// What the rulers and safe guides read of the open album.
struct AlbumGeometry {
    double Width = 0, Height = 0; // output pixels
    double DPI = 0;
    QString Units;
};

// The spread picture's size and scale, as the spread rendering left them.
struct SpreadFrame {
    double rtWidth = 0, rtHeight = 0; // picture pixels
    double rtScale = 0;               // picture pixels per output pixel
};

// An image picked up to trade places with another (the editor's
// currentDragLayer): its group and index, and the image under the drag point
// (destLayerIndex -1: none).
struct DragPick {
    std::shared_ptr<ZeelGroup> sourceZG;
    qint64 sourceLayerIndex = -1;
    std::shared_ptr<ZeelGroup> destZG;
    qint64 destLayerIndex = -1;
};

class PreviewHost {
public:
    virtual ~PreviewHost() = default;

    // --- guards and display
    virtual bool drawPreviewOn() const = 0;             // ModuleImage.DrawPreviewOn
    virtual double retina() const = 0;                  // ModuleImage.Retina
    virtual bool hasParentWindow() const = 0;
    virtual std::optional<AlbumGeometry> openAlbum() const = 0; // parent window's currentProject
    virtual bool hasCurrentSpread() const = 0;
    virtual QSize canvasSize() const = 0;               // CanvasPreview, points

    // --- the current spread
    virtual QList<std::shared_ptr<ZeelGroup>> spreadGroups() const = 0;
    virtual SpreadFrame spreadFrame() const = 0;
    virtual void handleZGPersists() = 0;
    // Spread.getDesignTimePicture: renders into the spread's buffer and
    // answers whether a picture came back.
    virtual bool renderDesignTimePicture(double width, double height, bool redrawGroups, qint64 groupIndex) = 0;
    // Spread.getMouseMovePicture: null when the hover changed nothing.
    virtual QImage mouseMovePicture() = 0;
    // Spread.buffer itself (null without a spread), drawn into in place.
    virtual QImage* spreadBuffer() = 0;

    // --- editor state
    virtual QImage& currentPreviewPicture() = 0;
    virtual QImage& cropLayerPicture() = 0;
    virtual QImage& dragLayerPicture() = 0;
    virtual std::shared_ptr<ZeelGroup> currentZG() const = 0;
    virtual void setCurrentZG(const std::shared_ptr<ZeelGroup>& group) = 0;
    virtual QList<GuideLine> linesToDraw() const = 0;
    virtual void clearLinesToDraw() = 0;
    virtual bool grid() const = 0;
    virtual void setMarkerStep(double step) = 0;
    virtual std::optional<DragPick> currentDragLayer() const = 0;
    // App.prefs getValue as text ("" when absent).
    virtual QString preference(const QString& key) const = 0;

    // --- controls
    virtual bool cropPanelVisible() const = 0;
    virtual void setMixItUpButtonsVisible(bool visible) = 0;
    // Deletes every row of the designs grid and scrolls it to the top.
    virtual void clearDesignsGrid() = 0;
    virtual void repaintCanvasNow() = 0;
    virtual void repaintCanvasLater() = 0;
};

} // namespace EditorPreview
