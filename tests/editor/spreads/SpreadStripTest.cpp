// The spread strip on the real editor panel and a small album made here:
// filling, thumbnails off the GUI thread (a stale one dropped, one under way
// not waited for when the album goes, each placed on its own album),
// selecting a spread, the scroll bar and wheel, adding and deleting at the
// supplier's limits, reordering by a drop, the cell picture with its delete
// box and badge, and the two thumbnail refreshes.
#include "support/Patience.h"
#include "../EditorTestSupport.h"
#include "../../model/GroupFixtures.h"
#include "support/ScriptedAnswers.h"

#include "app/AppContext.h"
#include "editor/commands/ColourBox.h"
#include "editor/spreads/CCSpreadSelector.h"
#include "editor/spreads/SpreadCellPicture.h"
#include "editor/spreads/SpreadThumbnailQueue.h"
#include "model/Comment.h"
#include "model/FolvaneProject.h"
#include "model/GroupHooks.h"
#include "model/OpenAlbum.h"
#include "model/Spread.h"
#include "render/RenderCopy.h"
#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSScrollBar.h"

#include <QDrag>
#include <QElapsedTimer>
#include <QPainter>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

class StripHost : public AlbumEditorHost {
public:
    void autosave() override { ++autosaves; }
    int autosaves = 0;
};

class SpreadStrip : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        answers = std::make_unique<ScriptedAnswers>();
        album.setWidth(4000);
        album.setHeight(2000);
        openOnAlbum(album, stripHost, 5);
        panel->loadFolvaneProjectSpreads(0);
        strip = panel->CCSpreadSelector1();
        strip->ccs = panel.get();
        strip->CellBrowser1.resize(695, 438);
    }
    void TearDown() override
    {
        answers.reset();
        EditorFixture::TearDown();
    }
    CellBrowser& browser() { return strip->CellBrowser1; }
    QStringList names() const
    {
        QStringList out;
        for (const WQCellRef& c : strip->CellBrowser1.cells)
            out << c->fileName;
        return out;
    }
    void settle()
    {
        QElapsedTimer clock;
        clock.start();
        while (strip->thumbnails().pending() > 0 && clock.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
    }
    void paint()
    {
        QImage target(browser().size(), QImage::Format_ARGB32_Premultiplied);
        browser().render(&target);
    }
    // Puts the pointer over the cell's delete box and presses there.
    void pressDeleteBox(int index)
    {
        paint();
        const WQCellRef& c = browser().cells[index];
        const int x = int(c->cellThumbLeft) + 10, y = int(c->cellThumbTop) + 10;
        browser().handleMouseMove(x, y);
        browser().handleMouseDown(x, y, false, false, false);
    }
    void click(int index)
    {
        browser().DeselectAll(true);
        browser().SelectCell(index, false);
    }

    FolvaneProject album;
    StripHost stripHost;
    CCSpreadSelector* strip = nullptr;
    std::unique_ptr<ScriptedAnswers> answers;
};

TEST_F(SpreadStrip, FillsOneCellPerSpreadThenTheAddCellAndThumbnailsArrive)
{
    EXPECT_EQ(names(), (QStringList{"Spread 1", "Spread 2", "Spread 3", "Spread 4", "Spread 5", "Add Spread"}));
    EXPECT_TRUE(browser().cells.last()->addcell);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(browser().cells[i]->spread1, album.Spreads[i]);
        EXPECT_FALSE(browser().cells[i]->selected);
    }
    settle();
    // (The first spread is on the canvas, whose redraws keep a thumbnail of their own.)
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(browser().cells[i]->thumbnail().size(), QSize(170, 85)) << "the 2:1 album in 170 x 115";
        EXPECT_EQ(album.Spreads[i]->bufferThumbnail.cacheKey(), browser().cells[i]->thumbnail().cacheKey());
    }
}

TEST_F(SpreadStrip, AThumbnailOfASpreadEditedSinceItWasAskedIsDroppedAndAskedAgain)
{
    settle();
    Spread& s = *album.Spreads[1];
    s.bgColor = Color::rgb(255, 0, 0);
    strip->askThumbnail(album.Spreads[1]); // rendered red on a copy taken now
    s.bgColor = Color::rgb(0, 0, 0);
    ++s.synchEdits;
    settle();
    const QImage shown = browser().cells[1]->thumbnail();
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 4, shown.height() / 2)), QColor(0, 0, 0));
}

// Holds a worker's render at the image strip's lookup (the restore asks it
// for each photo) until the test lets it go.
class HeldRender {
public:
    HeldRender()
    {
        GroupHooks::installStripLookup([this](const QString&) {
            if (QThread::currentThread() == qApp->thread())
                return QImage();
            m_entered.release();
            // Let go after a while in any case: code that waits for the
            // render must not hang the test, only fail it.
            m_release.tryAcquire(1, 10000);
            m_passed = true;
            return QImage();
        });
    }
    ~HeldRender()
    {
        letGo();
        GroupHooks::installStripLookup({});
    }
    bool entered() { return m_entered.tryAcquire(); }
    bool passed() const { return m_passed; }
    void letGo() { m_release.release(); }

private:
    QSemaphore m_entered;
    QSemaphore m_release;
    std::atomic<bool> m_passed{false};
};

TEST_F(SpreadStrip, EmptyingTheStripForAnotherAlbumDoesNotWaitForARenderUnderWayAndDropsItsAnswer)
{
    settle();
    const SpreadPtr spread = album.Spreads[2];
    spread->ZeelGroups << GroupFixtures::group({{400, 300, Qt::red}}, QStringLiteral("1|0"), 1000);
    spread->bufferThumbnail = QImage();
    QList<SpreadPtr> answered;
    QObject::connect(&strip->thumbnails(), &SpreadThumbnailQueue::arrived,
                     [&](const SpreadPtr& s, const QImage&) { answered << s; });

    HeldRender held;
    strip->askThumbnail(spread);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.entered(); }, Patience::kMs));
    strip->clearForNewProject();
    EXPECT_FALSE(held.passed()) << "the strip was emptied while the render was still held";
    EXPECT_EQ(strip->thumbnails().pending(), 0);
    EXPECT_TRUE(browser().cells.isEmpty());

    held.letGo();
    strip->thumbnails().waitForIdle();
    QApplication::processEvents();
    EXPECT_TRUE(held.passed());
    EXPECT_TRUE(answered.isEmpty()) << "the late picture is dropped";
    EXPECT_TRUE(spread->bufferThumbnail.isNull());
}

TEST_F(SpreadStrip, AThumbnailIsPlacedOnItsOwnAlbumWhicheverAlbumIsOpenAndTheWorkerNeverReadsIt)
{
    settle();
    // A colour box centred on the spread: where it lands depends on the
    // album's size.
    const SpreadPtr spread = album.Spreads[2];
    ZeelGroupPtr box = ColourBox::ownGroup(ColourBox::newColourPicture(Color::rgb(255, 0, 0)), nullptr, 0);
    box->shouldCenterToSpreadAfterPositioning = true;
    spread->ZeelGroups << box;
    const QSize cell = QSize(170, 115);

    // With its album open (the GUI thread reads it).
    const OpenAlbum::Size own{album.Width(), album.Height(), album.Trim, album.DPI};
    OpenAlbum::install([own] { return std::optional<OpenAlbum::Size>(own); });
    const QImage reference = SpreadThumbnailQueue::render(*RenderCopy::takeRenderCopy(*spread), cell);
    ASSERT_EQ(reference.size(), QSize(170, 85));
    // The box (1000 of the 4000 x 2000 spread) in the middle.
    EXPECT_EQ(QColor(reference.pixel(75, 30)), QColor(255, 0, 0));
    EXPECT_NE(QColor(reference.pixel(130, 70)), QColor(255, 0, 0));

    // Another album of another size is open by the time the worker draws;
    // the worker never asks for it.
    std::atomic<int> offThreadReads{0};
    OpenAlbum::install([&offThreadReads] {
        if (QThread::currentThread() != qApp->thread())
            ++offThreadReads;
        return std::optional<OpenAlbum::Size>(OpenAlbum::Size{6000, 3000, 0, 300});
    });
    strip->askThumbnail(spread);
    settle();
    OpenAlbum::install({});
    const QImage drawn = spread->bufferThumbnail;
    ASSERT_EQ(drawn.size(), reference.size());
    EXPECT_EQ(QColor(drawn.pixel(75, 30)), QColor(255, 0, 0)) << "placed on the album open meanwhile";
    EXPECT_TRUE(drawn == reference);
    EXPECT_EQ(offThreadReads, 0);
}

TEST_F(SpreadStrip, SelectingASpreadSwitchesTheEditorAndAutosavesAnEditedSpread)
{
    click(2);
    EXPECT_EQ(panel->currentSpread, album.Spreads[2]);
    // The album remembers the spread last shown, for its file.
    EXPECT_EQ(album.currentSpreadIndex, 2);
    EXPECT_EQ(stripHost.autosaves, 0) << "the first spread was not edited";
    panel->addUndoState(QStringLiteral("Edit"));
    click(3);
    EXPECT_EQ(panel->currentSpread, album.Spreads[3]);
    EXPECT_EQ(album.currentSpreadIndex, 3);
    EXPECT_EQ(stripHost.autosaves, 1);

    // The spread on show again: a redraw, nothing more.
    const int draws = panel->drawPreviewCount();
    panel->addUndoState(QStringLiteral("Edit"));
    click(3);
    EXPECT_EQ(stripHost.autosaves, 1);
    EXPECT_GT(panel->drawPreviewCount(), draws);

    panel->gettingLayouts = true;
    click(0);
    EXPECT_EQ(panel->currentSpread, album.Spreads[3]) << "ignored while designs are computed";
    EXPECT_EQ(album.currentSpreadIndex, 3);
    EXPECT_TRUE(browser().cells[0]->selected);
    panel->gettingLayouts = false;

    // A double click hides the strip once and keeps the spread.
    int hides = 0;
    QObject::connect(strip, &CCSpreadSelector::hideParent, [&] { ++hides; });
    strip->CellBrowser1_CellDoubleClicked(browser().cells[3]);
    strip->CellBrowser1_CellDoubleClicked(browser().cells.last());
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(panel->currentSpread, album.Spreads[3]);
}

TEST_F(SpreadStrip, ThePopUpMirrorsTheCurrentSpreadQuietly)
{
    panel->loadFolvaneProjectCurrentSpread(2, false);
    int selections = 0;
    QObject::connect(&browser(), &CellBrowser::CellSelected, [&] { ++selections; });
    browser().cells[0]->selected = true;
    QMenu menu;
    panel->ZSPopupSpreads_PopupOptions(menu);
    EXPECT_TRUE(browser().cells[2]->selected);
    EXPECT_FALSE(browser().cells[0]->selected);
    EXPECT_EQ(selections, 0);
}

TEST_F(SpreadStrip, ScrollBarAndWheelMoveTheBrowser)
{
    strip->CellBrowser1_ScrollMaxChange(200);
    QApplication::processEvents(); // the range is taken after the paint
    ZSScrollBar& bar = strip->ZSScrollBar2;
    EXPECT_EQ(bar.Maximum(), 200);
    EXPECT_EQ(bar.PageStep, 115);
    struct Case {
        qint64 from;
        int dx, dy;
        bool handled;
        qint64 to;
    } cases[] = {
        {10, 3, 5, true, 13}, {10, 0, -4, true, 6}, {10, 0, 0, false, 10}, {2, 0, -10, true, 0}, {195, 0, 10, true, 200},
    };
    for (const Case& c : cases) {
        bar.setValue(c.from);
        EXPECT_EQ(strip->CellBrowser1_MouseWheel(0, 0, c.dx, c.dy), c.handled);
        EXPECT_EQ(bar.Value(), c.to);
        EXPECT_EQ(browser().scrollValue(), c.to);
    }
    // A shorter strip pulls the scroll back within the new maximum.
    strip->CellBrowser1_ScrollMaxChange(50);
    QApplication::processEvents();
    EXPECT_EQ(browser().scrollValue(), 50);
}

TEST_F(SpreadStrip, AShownStripTakesItsScrollRangeFromItsPaint)
{
    for (int i = 0; i < 20; ++i) {
        album.Spreads << Spread::create();
        album.Spreads.last()->vqp = &album;
    }
    panel->loadFolvaneProjectSpreads(0);
    strip->setGeometry(0, 0, 710, 490);
    strip->show();
    strip->raise();
    ZSScrollBar& bar = strip->ZSScrollBar2;
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.Maximum() > 0; }, Patience::kMs));
    EXPECT_EQ(bar.Maximum(), browser().scrollMaximum());
    settle();
}

TEST_F(SpreadStrip, AddingRespectsTheSupplierMaximum)
{
    struct Case {
        qint64 min, max;
        bool adds;
    } cases[] = {{2, 5, false}, {2, 4, false}, {2, 6, true}, {0, 5, true}, {2, 0, true}};
    for (const Case& c : cases) {
        while (album.Spreads.size() > 5)
            album.Spreads.removeLast();
        panel->loadFolvaneProjectSpreads(0);
        panel->loadFolvaneProjectCurrentSpread(0, false);
        album.minSpreadCount = c.min;
        album.maxSpreadCount = c.max;
        answers->clear();
        click(int(browser().cells.size() - 1));
        EXPECT_EQ(album.Spreads.size(), c.adds ? 6 : 5) << c.min << ".." << c.max;
        if (!c.adds) {
            EXPECT_EQ(answers->askedTexts(),
                      QStringList{"The album supplier has set the maximum spreads to " + QString::number(c.max) + "."});
        }
    }
}

TEST_F(SpreadStrip, AddingAppendsSelectsAndRecordsTheUndoState)
{
    prefs->setValue(QStringLiteral("backgroundColorDefault"), QStringLiteral("#000000"));
    panel->addUndoState(QStringLiteral("Edit")); // leaving it autosaves
    QStringList undo;
    QObject::connect(panel.get(), &ccZeel::undoStateRecorded, [&](const QString& l) { undo << l; });
    click(int(browser().cells.size() - 1));
    ASSERT_EQ(album.Spreads.size(), 6);
    const SpreadPtr added = album.Spreads.last();
    EXPECT_EQ(added->Order, 5);
    EXPECT_EQ(added->bgColor, Color::rgb(0, 0, 0));
    EXPECT_EQ(names(), (QStringList{"Spread 1", "Spread 2", "Spread 3", "Spread 4", "Spread 5", "Spread 6", "Add Spread"}));
    EXPECT_TRUE(browser().cells[5]->selected);
    EXPECT_FALSE(browser().cells.last()->selected);
    EXPECT_EQ(panel->currentSpread, added);
    EXPECT_EQ(stripHost.autosaves, 1) << "the selection ran inside the add";
    EXPECT_EQ(undo, QStringList{"Add Spread"});
    EXPECT_EQ(added->History.size(), 2);
    const QImage thumbnail = browser().cells[5]->thumbnail();
    EXPECT_EQ(QColor(thumbnail.pixel(thumbnail.width() / 4, thumbnail.height() / 2)), QColor(0, 0, 0));
}

TEST_F(SpreadStrip, DeletingRespectsTheLimitsAndAsksFirst)
{
    struct Case {
        qint64 min, max;
        bool asks;
    } cases[] = {{5, 10, false}, {6, 10, false}, {4, 10, true}, {5, 0, true}};
    for (const Case& c : cases) {
        album.minSpreadCount = c.min;
        album.maxSpreadCount = c.max;
        answers->clear();
        answers->pushNo();
        pressDeleteBox(1);
        ASSERT_EQ(answers->asked().size(), 1);
        if (c.asks)
            EXPECT_EQ(answers->asked().first().text, QStringLiteral("Are you sure you want to delete the spread?"));
        else
            EXPECT_EQ(answers->asked().first().text,
                      "The album supplier has set the minimum spreads to " + QString::number(c.min) + ".");
        EXPECT_EQ(album.Spreads.size(), 5);
    }
    // After No the press goes on as a plain click.
    EXPECT_EQ(panel->currentSpread, album.Spreads[1]);

    FolvaneProject single;
    single.setWidth(4000);
    single.setHeight(2000);
    StripHost singleHost;
    single.Spreads << Spread::create();
    single.Spreads.first()->vqp = &single;
    singleHost.album = &single;
    panel->parentWindow = &singleHost;
    panel->loadFolvaneProjectSpreads(0);
    answers->clear();
    pressDeleteBox(0);
    EXPECT_EQ(answers->askedTexts(), QStringList{"Sorry, we can't delete the last spread ;-)"});
    panel->parentWindow = &stripHost;
}

TEST_F(SpreadStrip, DeletingRenumbersRebuildsAndSelectsTheNextSpread)
{
    album.GalvoAlbID = 57;
    const SpreadPtr second = album.Spreads[1];
    const SpreadPtr last = album.Spreads[4];
    answers->pushYes();
    pressDeleteBox(0);
    ASSERT_EQ(album.Spreads.size(), 4);
    EXPECT_EQ(album.Spreads[0], second);
    EXPECT_EQ(second->Order, 0);
    EXPECT_EQ(names(), (QStringList{"Spread 1", "Spread 2", "Spread 3", "Spread 4", "Add Spread"}));
    EXPECT_EQ(panel->currentSpread, second) << "the spread after the deleted one";
    EXPECT_TRUE(album.wasReordered);
    EXPECT_TRUE(album.hasUnsavedChanges()) << "no undo state holds it: the album does";

    answers->pushYes();
    pressDeleteBox(3);
    EXPECT_EQ(album.Spreads.size(), 3);
    EXPECT_EQ(panel->currentSpread, album.Spreads[2]) << "the new last spread";
    EXPECT_NE(panel->currentSpread, last);
}

TEST_F(SpreadStrip, ADropReordersTheAlbum)
{
    const QList<SpreadPtr> before = album.Spreads;
    paint();
    auto dragTo = [&](int from, int onto, double fraction) {
        paint();
        const WQCellRef& c = browser().cells[from];
        browser().handleMouseDown(int(c->cellThumbLeft) + 30, int(c->cellThumbTop) + 30, false, false, false);
        const QString text = c->fileName;
        const WQCellRef& target = browser().cells[onto];
        browser().handleDragOver(int(target->cellLeft + target->cellWidth * fraction), int(target->cellTop) + 30, &text);
        browser().handleDropObject();
    };
    dragTo(4, 0, 0.25);
    EXPECT_EQ(album.Spreads, (QList<SpreadPtr>{before[4], before[0], before[1], before[2], before[3]}));
    EXPECT_EQ(names(), (QStringList{"Spread 1", "Spread 2", "Spread 3", "Spread 4", "Spread 5", "Add Spread"}));
    EXPECT_EQ(before[4]->Order, 0);
    EXPECT_EQ(panel->currentSpread, before[4]) << "the press selected it";
    EXPECT_EQ(panel->ZSPopupSpreads()->Options, QStringList{"Spread 1"});
    EXPECT_EQ(panel->ZSPopupSpreads()->CurrentText(), QStringLiteral("Spread 1"));
    EXPECT_TRUE(album.hasUnsavedChanges()) << "no undo state holds it: the album does";
    EXPECT_FALSE(album.wasReordered) << "not linked";

    album.GalvoAlbID = 57;
    dragTo(1, 2, 0.25); // back onto its own place
    EXPECT_EQ(album.Spreads[1], before[0]);
    EXPECT_TRUE(album.wasReordered);

    // A strip out of step with the album: the album keeps its order and the
    // strip is made again from it.
    album.wasReordered = false;
    album.Spreads << Spread::create();
    album.Spreads.last()->vqp = &album;
    const QList<SpreadPtr> kept = album.Spreads;
    answers->clear();
    dragTo(3, 0, 0.25);
    EXPECT_EQ(answers->askedTexts(), QStringList{"There was a problem reordering the spreads"});
    EXPECT_EQ(album.Spreads, kept);
    EXPECT_FALSE(album.wasReordered);
    EXPECT_EQ(browser().cells.size(), 7);
}

TEST_F(SpreadStrip, CarryingACellDoesNotCountAsLeavingTheStrip)
{
    int exits = 0;
    QObject::connect(strip, &CCSpreadSelector::MouseExit, [&] { ++exits; });
    browser().execDrag = [&](QDrag&) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(strip, &leave);
    };
    paint();
    const WQCellRef& c = browser().cells[1];
    const int x = int(c->cellThumbLeft) + 30, y = int(c->cellThumbTop) + 30;
    browser().handleMouseDown(x, y, false, false, false);
    browser().handleMouseDrag(x + 20, y);
    EXPECT_EQ(exits, 0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(strip, &leave);
    EXPECT_EQ(exits, 1);
}

TEST(SpreadCellPicture, ThumbnailFrames)
{
    struct Case {
        QSize thumbnail;
        double r;
        QRect frame;
    } cases[] = {
        {{200, 100}, 1, QRect(15, 15, 140, 70)},
        {{300, 100}, 1, QRect(15, 27, 140, 46)},
        {{100, 100}, 1, QRect(50, 15, 70, 70)},
        {{200, 100}, 2, QRect(30, 30, 280, 140)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpreadCellPicture::thumbnailFrame(c.thumbnail, qint64(170 * c.r), qint64(115 * c.r), c.r), c.frame)
            << c.thumbnail.width() << "x" << c.thumbnail.height() << " at " << c.r;
}

TEST(SpreadCellPicture, UnreadClientCommentsAndTheDeleteBoxArea)
{
    auto note = [](const char* author, bool read) {
        auto c = std::make_shared<comment>();
        c->author = QString::fromLatin1(author);
        c->readByP = read;
        return c;
    };
    EXPECT_FALSE(SpreadCellPicture::hasUnreadClientComment({note("P", false), note("C", true)}));
    EXPECT_TRUE(SpreadCellPicture::hasUnreadClientComment({note("P", false), note("c", false)}));

    WQCell cell;
    cell.hover = true;
    cell.cellThumbLeft = 15;
    cell.cellThumbTop = 15;
    const QImage box = PictureResources::picture(QStringLiteral("spreadnavdelete"));
    ASSERT_FALSE(box.isNull());
    struct Case {
        qint64 x, y;
        bool inside;
    } cases[] = {{19, 25, false}, {20, 25, true}, {22 + box.width(), 25, true}, {23 + box.width(), 25, false},
                 {25, 19, false}, {25, 22 + box.height(), true}};
    for (const Case& c : cases) {
        cell.mouseX = c.x;
        cell.mouseY = c.y;
        EXPECT_EQ(SpreadCellPicture::withinCellDelete(cell, 1.0), c.inside) << c.x << "," << c.y;
    }
    cell.hover = false;
    cell.mouseX = 25;
    cell.mouseY = 25;
    EXPECT_FALSE(SpreadCellPicture::withinCellDelete(cell, 1.0));
}

TEST_F(SpreadStrip, TheCellPictureShowsTheDeleteBoxAndTheBadgeWhenDue)
{
    WQCell cell;
    cell.cellWidth = 170;
    cell.cellHeight = 115;
    cell.fileName = QStringLiteral("Spread 1");
    QImage thumb(200, 100, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(QColor(0, 0, 255));
    cell.setThumbnail(thumb);
    const QPoint boxCentre(19 + 9, 19 + 9);
    auto blueAt = [](const QImage& p, QPoint at) { return QColor(p.pixel(at)) == QColor(0, 0, 255); };

    EXPECT_TRUE(blueAt(SpreadCellPicture::build(cell, false, 1.0), boxCentre)) << "neither selected nor hovered";
    cell.selected = true;
    EXPECT_FALSE(blueAt(SpreadCellPicture::build(cell, false, 1.0), boxCentre));
    cell.addcell = true;
    EXPECT_TRUE(blueAt(SpreadCellPicture::build(cell, false, 1.0), boxCentre)) << "no delete box on the add cell";
    cell.addcell = false;
    cell.selected = false;

    const QPoint badge(15 + 140 - 11, 90 + 11);
    cell.spread1 = album.Spreads[0];
    EXPECT_EQ(qAlpha(SpreadCellPicture::build(cell, false, 1.0).pixel(badge)), 0) << "no comments, no badge";
    auto c = std::make_shared<comment>();
    c->author = QStringLiteral("C");
    album.Spreads[0]->comments << c;
    const QImage unread = SpreadCellPicture::build(cell, false, 1.0);
    EXPECT_GT(qAlpha(unread.pixel(badge)), 0);
    c->readByP = true;
    const QImage read = SpreadCellPicture::build(cell, false, 1.0);
    EXPECT_GT(qAlpha(read.pixel(badge)), 0);
    EXPECT_NE(unread, read);
}

TEST_F(SpreadStrip, RefreshingTheCurrentCellAndEveryCell)
{
    settle();
    const SpreadPtr current = panel->currentSpread;
    QImage kept(170, 40, QImage::Format_ARGB32_Premultiplied);
    kept.fill(Qt::green);
    current->bufferThumbnail = kept;
    browser().cells[0]->fileName = QStringLiteral("stale");
    browser().cells[0]->cellPictureBuffer = QImage(4, 4, QImage::Format_ARGB32);
    panel->refreshWQCinCCSS();
    EXPECT_EQ(browser().cells[0]->thumbnail().cacheKey(), kept.cacheKey()) << "the kept thumbnail itself";
    EXPECT_EQ(browser().cells[0]->fileName, QStringLiteral("Spread 1"));
    EXPECT_TRUE(browser().cells[0]->cellPictureBuffer.isNull());

    for (const SpreadPtr& s : album.Spreads)
        s->bgColor = Color::rgb(255, 0, 0);
    const QImage addPicture = browser().cells.last()->thumbnail();
    panel->refreshAllWQCinCCSS();
    settle();
    for (int i = 0; i < 5; ++i) {
        const QImage t = browser().cells[i]->thumbnail();
        EXPECT_EQ(QColor(t.pixel(t.width() / 4, t.height() / 2)), QColor(255, 0, 0)) << i;
    }
    EXPECT_EQ(browser().cells.last()->thumbnail().cacheKey(), addPicture.cacheKey());
    EXPECT_EQ(browser().cells.last()->fileName, QStringLiteral("Add Spread"));

    // Without a current spread nothing is renewed.
    panel->currentSpread.reset();
    browser().cells[1]->fileName = QStringLiteral("stale");
    panel->refreshAllWQCinCCSS();
    panel->refreshWQCinCCSS();
    EXPECT_EQ(browser().cells[1]->fileName, QStringLiteral("stale"));
}

} // namespace
