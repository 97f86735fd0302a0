// Dragged text boxes snapping to the page: the selection's edges onto the
// spread's edges, its middle onto the centre line, the gutter and the page
// centres, each snap leaving a guide. A table over the snapping itself, and
// one drag on the real canvas.
#include "../EditorTestSupport.h"
#include "../../model/GroupFixtures.h"

#include "app/AppContext.h"
#include "editor/snapping/TextSnap.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "render/DisplayFlags.h"

#include <QApplication>
#include <QTest>
#include <cmath>

namespace {

struct Box {
    qint64 left, top, w, h;
};
struct Line {
    double x1, x2, y1, y2;
    bool operator==(const Line& o) const { return x1 == o.x1 && x2 == o.x2 && y1 == o.y1 && y2 == o.y2; }
};
std::ostream& operator<<(std::ostream& out, const Line& l)
{
    return out << "(" << l.x1 << "," << l.x2 << "," << l.y1 << "," << l.y2 << ")";
}

// 12 × 12 inch pages at 300 dpi, trim 38; safe guides at 0.25 inches make
// the snap distance 75 for every snap.
const PageSnap::Album kLarge{7200, 3600, 300, 38};
// 6 × 4 inch pages: small, so the centre snaps use the trim alone.
const PageSnap::Album kSmall{3600, 1200, 300, 38};

TEST(TextSnap, SnapsAsTheTableOfCasesSays)
{
    Preferences store;
    Preferences* saved = appContext().prefs;
    appContext().prefs = &store;
    struct Case {
        const char* name;
        PageSnap::Album album;
        double safe;
        bool centerToTrim;
        QList<Box> boxes;      // all selected; the first is the dragged one
        QList<Box> after;      // left and top afterwards (w, h unchanged)
        QList<Line> lines;
    };
    const PageSnap::Album noTrim{7200, 3600, 300, 0};
    const Case cases[] = {
        {"left edge alone", kLarge, 75, false, {{60, 500, 1000, 200}}, {{0, 500}}, {{0, 0, 500, 700}}},
        {"top at the distance snaps", kLarge, 75, false, {{1000, 75, 1000, 200}}, {{1000, 0}}, {{1000, 2000, 0, 0}}},
        {"top one past it does not", kLarge, 75, false, {{1000, 76, 1000, 200}}, {{1000, 76}}, {}},
        {"dragged past an edge comes back", noTrim, 0, false, {{1000, -15, 1000, 200}}, {{1000, 0}},
         {{1000, 2000, 0, 0}}},
        {"lying on an edge still shows it", noTrim, 0, false, {{1000, 0, 1000, 200}}, {{1000, 0}},
         {{1000, 2000, 0, 0}}},
        {"inside nothing snaps", noTrim, 0, false, {{1000, 500, 1000, 200}}, {{1000, 500}}, {}},
        {"a centre exactly on the page centre", noTrim, 0, false, {{1300, 500, 1000, 200}}, {{1300, 500}},
         {{1800, 1800, 0, 3600}}},
        // The other box is leftmost: both move by its distance; the line
        // spans the dragged box only.
        {"edge of another selected box", kLarge, 75, false, {{500, 500, 1000, 200}, {50, 1000, 300, 100}},
         {{450, 500}, {0, 1000}}, {{0, 0, 500, 700}}},
        // Left edge, then right edge on the moved box, then the gutter on the
        // box measured again.
        {"edges in order, then the gutter", kLarge, 75, false, {{40, 500, 7140, 200}}, {{30, 500}},
         {{0, 0, 500, 700}, {7200, 7200, 500, 700}, {3600, 3600, 0, 3600}}},
        {"middle line", kLarge, 75, false, {{200, 1660, 1000, 300}}, {{200, 1650}}, {{0, 7200, 1800, 1800}}},
        // Shift −10.5 is rounded away from zero.
        {"middle line rounds its shift", kLarge, 75, false, {{200, 1660, 1000, 301}}, {{200, 1649}},
         {{0, 7200, 1800, 1800}}},
        {"gutter with a fractional shift", kLarge, 75, false, {{3060, 500, 1001, 200}}, {{3099, 500}},
         {{3600, 3600, 0, 3600}}},
        // Shift −39.5 on each box: 3099.5 and 3161.5 are cut, not rounded.
        {"fractions cut per box", kLarge, 75, false, {{3139, 500, 1001, 200}, {3201, 900, 10, 10}},
         {{3099, 500}, {3161, 900}}, {{3600, 3600, 0, 3600}}},
        // Gutter and left page centre both within 900 of the one measured
        // centre 2700: their shifts (+900, −900) add up to nothing.
        {"centre snaps from one measurement", kLarge, 900, false, {{2200, 1000, 1000, 200}}, {{2200, 1700}},
         {{0, 7200, 1800, 1800}, {3600, 3600, 0, 3600}, {1800, 1800, 0, 3600}}},
        {"centre to trim moves the page centres in", kLarge, 0, true, {{1319, 500, 1000, 200}}, {{1319, 500}},
         {{1819, 1819, 0, 3600}}},
        {"a page-wide box keeps the plain centres", kLarge, 0, true, {{3600, 1000, 3600, 200}}, {{3600, 1000}},
         {{7200, 7200, 1000, 1200}, {5400, 5400, 0, 3600}}},
        {"small album: edges at the safe distance", kSmall, 75, false, {{70, 100, 500, 100}}, {{0, 100}},
         {{0, 0, 100, 200}}},
        {"small album: centres at the trim", kSmall, 75, false, {{850, 500, 2000, 100}}, {{850, 500}}, {}},
        {"small album: a centre within the trim", kSmall, 75, false, {{830, 400, 2000, 100}}, {{800, 400}},
         {{1800, 1800, 0, 1200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.setValue(QStringLiteral("centerToTrim"), c.centerToTrim ? "true" : "false");
        QList<TextPicturePtr> txt;
        for (const Box& b : c.boxes) {
            auto t = std::make_shared<TextPicture>();
            t->left = b.left;
            t->top = b.top;
            t->width = b.w;
            t->height = b.h;
            t->selected = true;
            txt << t;
        }
        std::vector<GroupSnap::GuideLine> guides;
        TextSnap::AssessForAligmentToPageText(txt, 0, c.album, c.safe, guides);
        for (int i = 0; i < txt.size(); ++i) {
            EXPECT_EQ(txt[i]->left, c.after[i].left) << "box " << i;
            EXPECT_EQ(txt[i]->top, c.after[i].top) << "box " << i;
        }
        QList<Line> lines;
        for (const GroupSnap::GuideLine& g : guides)
            lines << Line{g.x1, g.x2, g.y1, g.y2};
        EXPECT_EQ(lines, c.lines);
    }
    // Outside the list: nothing moves, nothing is drawn.
    QList<TextPicturePtr> txt{std::make_shared<TextPicture>()};
    std::vector<GroupSnap::GuideLine> guides;
    for (qint64 index : {qint64(-1), qint64(1)})
        TextSnap::AssessForAligmentToPageText(txt, index, kLarge, 75, guides);
    EXPECT_TRUE(guides.empty());
    appContext().prefs = saved;
}

class TextDrag : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        album.setWidth(6000);
        album.setHeight(3000);
        album.DPI = 300;
        album.Trim = 30; // 10-inch pages: snapping within 45 album pixels
        spread = Spread::create();
        spread->vqp = &album;
        panel->currentSpread = spread;
        albumHost.album = &album;
        panel->show();
        QApplication::processEvents();
        panel->Event_Open(&albumHost);
    }

    EditorCanvas* canvas() const { return panel->CanvasPreview(); }
    QPoint at(double x, double y) const
    {
        const double R = ModuleImage::Retina, s = spread->spreadRTScale;
        return QPoint(int(std::ceil(spread->spreadRTLeft + x * s / R)), int(std::ceil(spread->spreadRTTop + y * s / R)));
    }
    void drag(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, p, canvas()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(canvas(), &move);
    }
    bool yellowAt(double x, double y) const
    {
        const double s = spread->spreadRTScale;
        const QImage& picture = panel->currentPreviewPicture;
        const QPoint p(int(std::lround(x * s)), int(std::lround(y * s)));
        return picture.valid(p) && picture.pixelColor(p) == QColor(255, 255, 0);
    }

    GroupFixtures::AlbumScope open{6000, 3000, 30, 300};
    FolvaneProject album;
    AlbumEditorHost albumHost;
    SpreadPtr spread;
};

TEST_F(TextDrag, ATextBoxDraggedNearTheLeftEdgeSnapsAndShowsItsGuideForOneRedraw)
{
    auto box = std::make_shared<TextPicture>();
    box->left = 1000;
    box->top = 2000;
    box->width = 1200;
    box->height = 400;
    spread->txt.append(box);
    panel->DrawPreview(true, -1);
    canvas()->repaint();

    const QPoint grab = at(1500, 2200); // 500, 200 inside the box
    QTest::mousePress(canvas(), Qt::LeftButton, {}, grab);
    drag(grab + QPoint(3, 0));
    drag(at(520, 2200)); // left about 20: within 45 of the edge
    EXPECT_EQ(box->left, 0);
    EXPECT_NEAR(double(box->top), 2000, 10); // the pointer moves in whole canvas points
    EXPECT_TRUE(yellowAt(0, 2200));
    EXPECT_TRUE(panel->linesToDraw.isEmpty()); // drawn, then dropped

    drag(at(900, 2200)); // left about 400: free again, no guide
    EXPECT_GT(box->left, 300);
    EXPECT_FALSE(yellowAt(0, 2200));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at(900, 2200));
}

} // namespace
