#pragma once
// Small groups and images placed on the canvas in picture pixels, and a
// scripted editor for the redraws.
#include "editor/preview/PreviewHost.h"
#include "model/Layer.h"
#include "model/ZeelGroup.h"

#include <QImage>
#include <QMap>

namespace PreviewFixtures {

// An image item with its frame (picture pixels from the group's corner).
LayerPtr image(double left, double top, double width, double height, const QString& path = QStringLiteral("/a.jpg"));
// A group at L, T of W x H holding the images, runTimeScale 1.
ZeelGroupPtr group(double L, double T, double W, double H, const LayerList& images,
                   const QString& layout = QStringLiteral("2/0"));
// A loaded picture of w x h, cropped to the window given.
void loadCropped(Layer& layer, int w, int h, double cl, double ct, double cw, double ch);

// An editor whose answers the test sets; it records what the redraws did.
class FakeEditor : public EditorPreview::PreviewHost {
public:
    bool on = true, parent = true, spread = true;
    std::optional<EditorPreview::AlbumGeometry> album = EditorPreview::AlbumGeometry{8000, 4000, 300, QString()};
    QSize canvas{1025, 625};
    double R = 2;
    QList<ZeelGroupPtr> groups;
    EditorPreview::SpreadFrame frame;
    QImage buffer;
    QImage hoverPicture;
    bool renderGivesPicture = true;
    QImage preview, crop, drag;
    ZeelGroupPtr current;
    QList<EditorPreview::GuideLine> lines;
    bool gridOn = false;
    double markerStep = -1;
    std::optional<EditorPreview::DragPick> pick;
    QMap<QString, QString> prefs;
    bool cropPanel = false;
    int buttonsShown = -1; // -1 untouched, 0 hidden, 1 shown
    int gridCleared = 0, repaintsNow = 0, repaintsLater = 0, persists = 0;
    QSize lastBox;

    bool drawPreviewOn() const override { return on; }
    double retina() const override { return R; }
    bool hasParentWindow() const override { return parent; }
    std::optional<EditorPreview::AlbumGeometry> openAlbum() const override { return album; }
    bool hasCurrentSpread() const override { return spread; }
    QSize canvasSize() const override { return canvas; }
    QList<ZeelGroupPtr> spreadGroups() const override { return groups; }
    EditorPreview::SpreadFrame spreadFrame() const override { return frame; }
    void handleZGPersists() override { ++persists; }
    bool renderDesignTimePicture(double w, double h, bool, qint64) override;
    QImage mouseMovePicture() override { return hoverPicture; }
    QImage* spreadBuffer() override { return &buffer; }
    QImage& currentPreviewPicture() override { return preview; }
    QImage& cropLayerPicture() override { return crop; }
    QImage& dragLayerPicture() override { return drag; }
    ZeelGroupPtr currentZG() const override { return current; }
    void setCurrentZG(const ZeelGroupPtr& g) override { current = g; }
    QList<EditorPreview::GuideLine> linesToDraw() const override { return lines; }
    void clearLinesToDraw() override { lines.clear(); }
    bool grid() const override { return gridOn; }
    void setMarkerStep(double s) override { markerStep = s; }
    std::optional<EditorPreview::DragPick> currentDragLayer() const override { return pick; }
    QString preference(const QString& key) const override { return prefs.value(key); }
    bool cropPanelVisible() const override { return cropPanel; }
    void setMixItUpButtonsVisible(bool v) override { buttonsShown = v ? 1 : 0; }
    void clearDesignsGrid() override { ++gridCleared; }
    void repaintCanvasNow() override { ++repaintsNow; }
    void repaintCanvasLater() override { ++repaintsLater; }
};

} // namespace PreviewFixtures
