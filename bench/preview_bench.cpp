// Times the editor's full redraw of a 12-image spread whose group pictures
// are cached: the spread picture is composed from the cached pictures, the
// overlays (warning marks, guides, safe guides, rulers) are drawn into it and
// the result is painted onto a canvas-sized surface, as the canvas does.
// Target: 8 ms or less per redraw. Usage: preview_bench [redraws]
#include "editor/preview/PreviewRedraw.h"
#include "model/Layer.h"
#include "model/ZeelGroup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <cstdio>
#include <functional>

using namespace EditorPreview;

namespace {

class BenchEditor : public PreviewHost {
public:
    QList<ZeelGroupPtr> groups;
    QImage buffer, preview, crop, drag;
    SpreadFrame frame;
    QList<GuideLine> lines;
    double step = 0;

    bool drawPreviewOn() const override { return true; }
    double retina() const override { return 2; }
    bool hasParentWindow() const override { return true; }
    std::optional<AlbumGeometry> openAlbum() const override { return AlbumGeometry{7200, 3600, 300, "Inches"}; }
    bool hasCurrentSpread() const override { return true; }
    QSize canvasSize() const override { return QSize(1025, 537); }
    QList<ZeelGroupPtr> spreadGroups() const override { return groups; }
    SpreadFrame spreadFrame() const override { return frame; }
    void handleZGPersists() override {}
    bool renderDesignTimePicture(double w, double h, bool, qint64) override
    {
        const double scale = std::min(w / 7200, h / 3600);
        const int pw = int(7200 * scale), ph = int(3600 * scale);
        if (buffer.size() != QSize(pw, ph))
            buffer = QImage(pw, ph, QImage::Format_ARGB32_Premultiplied);
        buffer.fill(Qt::white);
        QPainter g(&buffer);
        for (const auto& group : groups)
            g.drawImage(int(group->runTimeLeft()), int(group->runTimeTop()), group->previewPictureFrame);
        frame = {double(pw), double(ph), scale};
        return true;
    }
    QImage mouseMovePicture() override { return QImage(); }
    QImage* spreadBuffer() override { return &buffer; }
    QImage& currentPreviewPicture() override { return preview; }
    QImage& cropLayerPicture() override { return crop; }
    QImage& dragLayerPicture() override { return drag; }
    ZeelGroupPtr currentZG() const override { return groups.first(); }
    void setCurrentZG(const ZeelGroupPtr&) override {}
    QList<GuideLine> linesToDraw() const override { return lines; }
    void clearLinesToDraw() override {}
    bool grid() const override { return true; }
    void setMarkerStep(double s) override { step = s; }
    std::optional<DragPick> currentDragLayer() const override { return std::nullopt; }
    QString preference(const QString& key) const override
    {
        if (key == "safeGuidesOn")
            return "true";
        return key == "safeGuidesValue" ? "0.5" : "inches";
    }
    bool cropPanelVisible() const override { return false; }
    void setMixItUpButtonsVisible(bool) override {}
    void clearDesignsGrid() override {}
    void repaintCanvasNow() override {}
    void repaintCanvasLater() override {}
};

// Twelve groups of one image each, in a 4 x 3 grid on the 2000 x 1000 picture.
void buildSpread(BenchEditor& e)
{
    for (int i = 0; i < 12; ++i) {
        ZeelGroupPtr g = ZeelGroup::create();
        g->baseLayer = Layer::create();
        LayerPtr l = Layer::create();
        l->ImagePath = QStringLiteral("/bench/%1.jpg").arg(i);
        l->Width = 460;
        l->Height = 300;
        QImage photo(800, 600, QImage::Format_ARGB32_Premultiplied);
        photo.fill(QColor(40 * (i % 6), 120, 200));
        l->setP(photo);
        l->setImagefilewidth(i % 2 ? 800 : 4000); // every other image upscaled
        l->setImagefileheight(i % 2 ? 600 : 3000);
        g->baseLayer->sublayers << l;
        g->setRunTimeLeft(20 + (i % 4) * 490);
        g->setRunTimeTop(20 + (i / 4) * 320);
        g->setRunTimeWidth(460);
        g->setRunTimeHeight(300);
        g->setRunTimeScale(1);
        g->previewPictureFrame = photo.scaled(460, 300);
        e.groups << g;
    }
    e.lines = {GuideLine{0, 1800, 7200, 1800, false}, GuideLine{3000, 100, 3300, 3500, true}};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int redraws = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    BenchEditor e;
    buildSpread(e);
    QImage canvas(1025 * 2, 537 * 2, QImage::Format_ARGB32_Premultiplied);
    drawPreview(e, false, -1); // warm the caches and the font
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < redraws; ++i) {
        drawPreview(e, false, -1);
        QPainter g(&canvas);
        g.fillRect(canvas.rect(), QColor(230, 230, 230));
        g.drawImage(QRect(25, 25, e.preview.width(), e.preview.height()), e.preview);
    }
    const double ms = timer.nsecsElapsed() / 1e6 / redraws;
    // The spread picture alone (what the spread rendering contributes here).
    timer.restart();
    for (int i = 0; i < redraws; ++i)
        e.renderDesignTimePicture(2000, 1024, false, -1);
    const double composeMs = timer.nsecsElapsed() / 1e6 / redraws;
    std::printf("of which composing the cached group pictures: %.3f ms\n", composeMs);
    auto stage = [&](const char* name, const std::function<void(PaintTarget&)>& draw) {
        timer.restart();
        for (int i = 0; i < redraws; ++i) {
            PaintTarget t(&e.buffer);
            draw(t);
        }
        std::printf("  %s: %.3f ms\n", name, timer.nsecsElapsed() / 1e6 / redraws);
    };
    stage("warning marks", [&](PaintTarget& t) {
        drawWarningMarks(t, e.groups, e.frame.rtScale, QImage(24, 24, QImage::Format_ARGB32_Premultiplied));
    });
    stage("guides", [&](PaintTarget& t) { drawGuideLines(t, e.lines, e.frame.rtScale); });
    stage("safe guides", [&](PaintTarget& t) {
        drawSafeGuides(t, "true", "0.5", "inches", 300, e.frame.rtScale, e.frame.rtWidth, e.frame.rtHeight);
    });
    stage("rulers", [&](PaintTarget& t) {
        drawRulers(t, RulerInput{7200, 3600, 300, "Inches", e.frame.rtScale, e.frame.rtWidth, e.frame.rtHeight, 2});
    });
    std::printf("full redraw of a 12-image spread (2000 x 1024 picture, cached groups): %.3f ms per redraw "
                "over %d redraws (target <= 8 ms)\n",
                ms, redraws);
    return 0;
}
