// A drag of a photo's zoom knob, sent to the canvas as widget events on a
// group of twelve photos: it changes that photo's zoom (and the crop the
// zoom gives) and nothing else of the design, from the largest crop and
// from a zoom between, to the right and to the left; on photos whose zoomed
// crops fall between whole pixels too; and that the photo zoomed is drawn
// sharp again once the drag ends.
#include "GestureRun.h"
#include "support/Patience.h"
#include "ProgramReset.h"

#include "dialogs/DialogOpenersSetup.h"
#include "editor/pictures/DecodingThreads.h"
#include "editor/pictures/EditorPictures.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <algorithm>

namespace {

using GestureRun::SentEvents;

struct KnobCase {
    const char* name;
    int before; // points of a knob drag that sets the zoom the case starts from (0: the largest crop)
    int dx;     // points of the drag measured
    QSize photo = QSize(120, 80);
    int again = 0; // points of a second drag made before the first one's decode came
};

std::string caseName(const ::testing::TestParamInfo<KnobCase>& info)
{
    return info.param.name;
}

class KnobDrag : public ::testing::TestWithParam<KnobCase> {
protected:
    KnobDrag() : app(*App::instance()) {}

    void SetUp() override
    {
        app.Event_Open();
        Dialogs::installOpeners();
    }

    void TearDown() override
    {
        Dialogs::removeOpeners();
        resetProgram(app);
    }

    // The group selected by a click on a photo other than `index`, photo
    // `index` hovered, and its knob dragged `dx` points along in steps of 5.
    void dragKnob(qsizetype index, int dx)
    {
        ASSERT_NO_FATAL_FAILURE(selectGroupOf(index));
        ASSERT_NO_FATAL_FAILURE(knobGesture(index, dx));
        ASSERT_NO_FATAL_FAILURE(run.settle());
    }
    void selectGroupOf(qsizetype index)
    {
        const ZeelGroupPtr g = run.spread().ZeelGroups.at(0);
        const LayerList& photos = g->baseLayer->sublayers;
        input.gesture(run.canvas(), run.photoMiddle(*g, *photos.at((index + photos.size() / 2) % photos.size())), {});
        ASSERT_NO_FATAL_FAILURE(run.settle());
    }
    void knobGesture(qsizetype index, int dx)
    {
        const LayerPtr item = run.hoverPhoto(0, index);
        ASSERT_TRUE(item) << "the photo has no toolbar";
        const std::map<GestureRun::Control, QPoint> controls =
            GestureRun::controlsOf(run, *run.spread().ZeelGroups.at(0), *item);
        ASSERT_TRUE(controls.count(GestureRun::Control::Slider)) << "the photo's toolbar has no knob";
        const QPoint knob = controls.at(GestureRun::Control::Slider);
        QList<QPoint> along;
        const int step = dx < 0 ? -5 : 5;
        for (int d = step; std::abs(d) <= std::abs(dx); d += step)
            along << knob + QPoint(d, 0);
        input.gesture(run.canvas(), knob, along);
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
    SentEvents input;
    GestureRun::Run run{input};
};

TEST_P(KnobDrag, ChangesThePhotosZoomAndNothingElseOfTheDesign)
{
    const KnobCase c = GetParam();
    app.createMainWindow();
    QApplication::processEvents();
    ASSERT_TRUE(app.wm);
    app.wm->resize(1580, 1150);
    ASSERT_NO_FATAL_FAILURE(run.open(app.wm, GestureRun::writeAlbum(home.path(), {12}, c.photo)));
    const QList<GestureRun::PhotoPart> opened = GestureRun::photoParts(run.spread());
    const qsizetype dragged = 4;
    if (c.before != 0)
        ASSERT_NO_FATAL_FAILURE(dragKnob(dragged, c.before));
    QList<GestureRun::PhotoPart> start = GestureRun::photoParts(run.spread());
    ASSERT_EQ(start.size(), opened.size());
    ASSERT_LT(start.at(dragged).zoom, c.before != 0 ? 100.0 - 1 : 100.0 + 1);
    ASSERT_NO_FATAL_FAILURE(dragKnob(dragged, c.dx));
    const QList<GestureRun::PhotoPart> after = GestureRun::photoParts(run.spread());
    ASSERT_EQ(after.size(), opened.size());
    // 40 points of travel are worth 100 zoom units; right is nearer, within 10 … 100.
    const double expected = std::clamp(start.at(dragged).zoom - c.dx * 2.5, 10.0, 100.0);
    EXPECT_NEAR(after.at(dragged).zoom, expected, 1.0);
    // Every photo keeps its group, picture and frame as opened; the others their zoom too.
    for (qsizetype i = 0; i < opened.size(); ++i) {
        GestureRun::PhotoPart was = opened.at(i);
        if (i == dragged)
            was.zoom = after.at(i).zoom;
        EXPECT_EQ(after.at(i), was) << "photo " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(TwelvePhotos, KnobDrag,
                         ::testing::Values(KnobCase{"LargestCropRight", 0, 35}, KnobCase{"LargestCropLeft", 0, -35},
                                           KnobCase{"BetweenRight", 15, 10}, KnobCase{"BetweenLeft", 15, -10},
                                           // 16.25 x 10.75 at the zoom it reaches, whose whole
                                           // pixels, 16 x 11, are of another shape.
                                           KnobCase{"OddPhotosLargestCropRight", 0, 35, QSize(130, 86)},
                                           KnobCase{"OddPhotosBetweenLeft", 15, -10, QSize(130, 86)}),
                         caseName);

// On photos of 2400 x 1600, whose pictures the canvas holds at the size
// of their cells: the photo zoomed is drawn, once the drag has been let go
// and the decodes asked for then have come, from a picture fit for its new
// size, as an opening would draw it (it stayed pixelated until its spread
// was paged away and back); also when it is dragged again before the
// decode its first drag asked for has come.
class KnobDragOnLargePhotos : public KnobDrag {};

TEST_P(KnobDragOnLargePhotos, TheZoomedPhotoIsDrawnFromAPictureFitForItsNewSize)
{
    const KnobCase c = GetParam();
    app.createMainWindow();
    QApplication::processEvents();
    ASSERT_TRUE(app.wm);
    app.wm->resize(1580, 1150);
    ASSERT_NO_FATAL_FAILURE(run.open(app.wm, GestureRun::writeAlbum(home.path(), {12}, c.photo)));
    const qsizetype dragged = 3;
    if (c.again == 0) {
        ASSERT_NO_FATAL_FAILURE(dragKnob(dragged, c.dx));
    } else {
        ASSERT_NO_FATAL_FAILURE(selectGroupOf(dragged));
        // The decoding threads held: the first drag's decode waits while
        // the second drag asks for more pixels.
        QSemaphore go;
        const int threads = DecodingThreads::pool().maxThreadCount();
        for (int i = 0; i < threads; ++i)
            DecodingThreads::pool().start([&go] { go.acquire(); });
        auto held = qScopeGuard([&] { go.release(threads); });
        ASSERT_NO_FATAL_FAILURE(knobGesture(dragged, c.dx));
        ASSERT_TRUE(AlbumTestParts::waitFor([this] { return !run.editor->pictures().planWaiting(); }, Patience::kMs));
        ASSERT_NO_FATAL_FAILURE(knobGesture(dragged, c.again));
        ASSERT_TRUE(AlbumTestParts::waitFor([this] { return !run.editor->pictures().planWaiting(); }, Patience::kMs));
        held.dismiss();
        go.release(threads);
        ASSERT_NO_FATAL_FAILURE(run.settle());
    }
    const ZeelGroupPtr g = run.spread().ZeelGroups.at(0);
    const LayerPtr item = g->baseLayer->sublayers.at(dragged);
    ASSERT_LT(item->zoomValue(), 20);
    // Its cut holds at least the pixels its cell shows (a pixel spared for
    // the rounding), or the whole file's.
    const QRectF cut = item->cropOnPicture();
    const QSizeF cell(item->Width * g->runTimeScale(), item->Height * g->runTimeScale());
    const QSize held = item->origPicture().size();
    EXPECT_TRUE(held == c.photo || (cut.width() + 1 >= cell.width() && cut.height() + 1 >= cell.height()))
        << "a cut of " << cut.width() << " x " << cut.height() << " of " << held.width() << " x " << held.height()
        << " for a cell of " << cell.width() << " x " << cell.height();
}

INSTANTIATE_TEST_SUITE_P(TwelvePhotos, KnobDragOnLargePhotos,
                         ::testing::Values(KnobCase{"LargestCropRight", 0, 35, QSize(2400, 1600)},
                                           KnobCase{"AgainBeforeItsDecode", 0, 10, QSize(2400, 1600), 25}),
                         caseName);

} // namespace
