// Times one Mix it Up press on the real editor panel, beside its floor
// measured in the same run:
//   L = one layout computation of a 12-image group,
//   R = one canvas redraw of the spread, the group drawn anew just after one
//       of its designs is applied (averaged over the designs).
// Design step: one group of 12 images, every candidate rendered, the design
// applied and the spread redrawn. Target: <= 2 x ((c + 1) x L + R), c the
// candidate count.
// Image cycle: three selected groups of four. Target: <= 1.5 x (3 x L + 3 x R)
// (the cycle redraws once per selected group).
// The pictures are "Medium" size (longer side 1280), made in memory and also
// written as the photos' files, since the editor reads a photo's pixel size
// from its file (once) as it does for a real shoot.
// Usage: mixitup_bench [presses]
#include "app/AppContext.h"
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"
#include "editor/groups/GroupResize.h"
#include "model/FolvaneProject.h"
#include "model/Layer.h"
#include "model/LayoutStrings.h"
#include "model/Spread.h"
#include "model/Template.h"
#include "prefs/Preferences.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <functional>

namespace {

constexpr double W = 7200;
constexpr double H = 3600;

class BenchHost : public EditorHost {
public:
    QRect windowFrame() const override { return QRect(0, 0, 1280, 800); }
    bool zeelATronEntireProcessList() const override { return false; }
    void refreshHeaderButtons() override {}
    void showTip(int, int, const QString&, const QString&, const QString&, const QString&, const QString&,
                 int) override
    {
    }
    FolvaneProject* openAlbum() const override { return album; }
    FolvaneProject* album = nullptr;
};

QImage mediumPicture(int i)
{
    QImage picture(1280, 853, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor::fromHsv((29 * i) % 360, 160, 210));
    return picture;
}

// The folder of the photos' files.
QString photoFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

ZeelGroupPtr makeGroup(int first, int n, double left, double top, double width)
{
    ZeelGroupPtr g = ZeelGroup::create();
    g->t = std::make_shared<Template>();
    g->setWidth(width);
    g->LayoutCode = ModuleImage::getDefaultLayoutString(n);
    g->baseLayer = Layer::create();
    for (int i = 0; i < n; ++i) {
        LayerPtr item = Layer::create();
        const QImage picture = mediumPicture(first + i);
        item->ImagePath = photoFolder() + QStringLiteral("/%1.jpg").arg(first + i);
        if (!QFileInfo::exists(item->ImagePath))
            picture.save(item->ImagePath, "JPG", 90);
        item->setP(picture);
        g->baseLayer->sublayers << item;
    }
    g->loadFullsizeTemplate();
    g->getOutputSizes(true);
    g->setHeight(g->baseLayer->Height);
    g->left = left;
    g->top = top;
    g->selected = true;
    return g;
}

double msPer(int times, const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < times; ++i)
        work();
    return timer.nsecsElapsed() / 1e6 / times;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    QApplication app(argc, argv);
    const int presses = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    Preferences prefs;
    appContext().prefs = &prefs;
    FolvaneProject album;
    album.setWidth(W);
    album.setHeight(H);
    album.DPI = 300;
    SpreadPtr spread = Spread::create();
    spread->vqp = &album;
    album.Spreads << spread;
    appContext().currentProject = [&album] { return &album; };
    BenchHost host;
    host.album = &album;
    ccZeel panel;
    panel.resize(ccZeel::DesignWidth, ccZeel::DesignHeight);
    panel.show();
    QApplication::processEvents();
    panel.Event_Open(&host);
    panel.currentSpread = spread;

    // The 12-image group and its candidate designs.
    spread->ZeelGroups = {makeGroup(0, 12, 400, 300, 3000)};
    spread->ResetZGIndexes();
    const ZeelGroupPtr twelve = spread->ZeelGroups.first();
    panel.currentZG = twelve;
    auto redraw = [&] {
        panel.DrawPreview(true, -1);
        panel.CanvasPreview()->repaint();
    };
    redraw(); // warm the caches
    prefs.setValue(QStringLiteral("mixitup"), QStringLiteral("New ( cycle possible designs )"));
    QElapsedTimer firstTimer;
    firstTimer.start();
    panel.getPossibleZeellayouts(false, -1.0);
    const double firstCandidates = firstTimer.nsecsElapsed() / 1e6;
    QStringList designs;
    for (int row = 0; row < panel.WQGridListboxDesigns()->ListCount(); ++row)
        if (const WQCellRef cell = panel.WQGridListboxDesigns()->CellTag(row, 0))
            if (cell->layoutString.compare(QLatin1String("custom"), Qt::CaseInsensitive) != 0)
                designs << cell->layoutString;
    const int c = int(designs.size());

    // The floor, over the designs the presses step through: one layout of
    // the group, and one redraw of the spread just after a design is applied
    // (the group drawn anew, as a press draws it; a redraw repeated on one
    // design finds its pictures' pixels in the processor's caches and
    // measures less than any press can need).
    const QString startDesign = twelve->LayoutCode;
    double L = 0;
    double repeatedR = 0;
    for (const QString& design : designs) {
        twelve->LayoutCode = design;
        GroupEditing::resizeToDesign(*twelve, W, H);
        redraw(); // the design's crops fitted, as applying it does
        L += msPer(presses, [&] { twelve->getOutputSizes(true); });
        repeatedR += msPer(presses, [&] {
            twelve->forgetDrawing();
            redraw();
        });
    }
    L /= std::max(1, c);
    repeatedR /= std::max(1, c);
    double R = 0;
    const int redraws = std::max(presses, c);
    for (int k = 0; k < redraws; ++k) {
        twelve->LayoutCode = designs.at(k % c);
        GroupEditing::resizeToDesign(*twelve, W, H);
        twelve->forgetDrawing();
        R += msPer(1, redraw);
    }
    R /= redraws;
    twelve->LayoutCode = startDesign;
    GroupEditing::resizeToDesign(*twelve, W, H);
    redraw();
    panel.getPossibleZeellayouts(false, -1.0);

    // The design step on the 12-image group.
    const double design = msPer(presses, [&] {
        panel.shuffleimages(false);
        panel.CanvasPreview()->repaint();
    });
    const double designTarget = 2 * ((c + 1) * L + R);

    // The image cycle over three selected groups of four.
    spread->ZeelGroups = {makeGroup(0, 4, 200, 300, 1800), makeGroup(4, 4, 2600, 300, 1800),
                          makeGroup(8, 4, 5000, 300, 1800)};
    spread->ResetZGIndexes();
    panel.currentZG = spread->ZeelGroups.first();
    prefs.setValue(QStringLiteral("mixitup"), QStringLiteral("Original ( cycle image placement )"));
    redraw();
    const double cycle = msPer(presses, [&] {
        panel.shuffleimages(false);
        panel.CanvasPreview()->repaint();
    });
    const double cycleTarget = 1.5 * (3 * L + 3 * R);

    std::printf("floor: L (layout of a 12-image group) %.3f ms, R (canvas redraw of the spread) %.3f ms\n", L, R);
    std::printf("design step, 12 images, %d candidates: %.3f ms per press (target <= %.3f ms) %s\n", c, design,
                designTarget, design <= designTarget ? "ok" : "OVER");
    std::printf("  (the first candidates of a group, every one drawn: %.3f ms once; against R measured by\n"
                "  redrawing one design over and over, %.3f ms, the target would be %.3f ms)\n",
                firstCandidates, repeatedR, 2 * ((c + 1) * L + repeatedR));
    std::printf("image cycle, three groups of four: %.3f ms per press (target <= %.3f ms) %s\n", cycle, cycleTarget,
                cycle <= cycleTarget ? "ok" : "OVER");
    appContext().prefs = nullptr;
    return 0;
}
