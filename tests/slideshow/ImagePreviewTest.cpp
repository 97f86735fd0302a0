// The image preview on one display: opening, stepping with beeps at the
// ends, closing, and files that are CMYK, cut off or gone.
#include "SlideshowFixtures.h"

#include "app/Answers.h"
#include "editor/ImageBrowser.h"
#include "slideshow/EventCanvas.h"
#include "slideshow/PreviewPictures.h"
#include "slideshow/WindowImagePreview.h"
#include "widgets/WQButton.h"
#include "widgets/controls/SystemBeep.h"
#include "widgets/grid/WQCell.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace SlideshowFixtures;

class ImagePreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SystemBeep::setBeeper([this] { ++beeps; });
        // A refusal is told once per album; each test starts afresh.
        MessageSink::forgetShown();
        Answers::setTestHook([this](const Question& q) {
            questions << q.text;
            Answer answer;
            if (q.kind == Question::Kind::OpenFile && !relocation.isEmpty()) {
                answer.accepted = true;
                answer.path = relocation;
            }
            return answer;
        });
        strip.resize(400, 120);
    }
    void TearDown() override
    {
        closeWindows();
        SystemBeep::setBeeper({});
        Answers::setTestHook({});
    }
    void addCell(const QString& path, bool selected = false)
    {
        WQCellRef cell = WQCell::create();
        cell->filePath = path;
        cell->selected = selected;
        strip.cells << cell;
    }
    static bool composed(WindowImagePreview* w, QSignalSpy& spy, qint64 index)
    {
        return waitUntil([&] {
            for (const QList<QVariant>& call : spy)
                if (call[0].toLongLong() == index)
                    return true;
            return false;
        });
    }
    static QColor centre(WindowImagePreview* w) { return w->buffer.pixelColor(w->buffer.width() / 2, w->buffer.height() / 2); }

    QTemporaryDir dir;
    ImageBrowser strip;
    int beeps = 0;
    QStringList questions;
    QString relocation;
};

TEST_F(ImagePreview, StepsThroughTheCellsAndBeepsAtTheEnds)
{
    addCell(writePhoto(dir.path(), QStringLiteral("a.jpg"), QSize(600, 400), Qt::red));
    addCell(writePhoto(dir.path(), QStringLiteral("b.jpg"), QSize(400, 600), Qt::green));
    addCell(writePhoto(dir.path(), QStringLiteral("c.jpg"), QSize(500, 500), Qt::blue));
    WindowImagePreview* w = WindowImagePreview::open(&strip, 0);
    QSignalSpy spy(w, &WindowImagePreview::composed);
    ASSERT_TRUE(composed(w, spy, 0));
    EXPECT_EQ(w->buffer.size(), w->size()); // one display at scale 1
    EXPECT_GT(centre(w).red(), 200);

    EXPECT_TRUE(w->Event_KeyDown(Qt::Key_Left));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(w->currentCellIndex, 0);

    ASSERT_TRUE(waitUntil([&] { return w->pictures().ready(1, w->ib->cells[1]->filePath).has_value(); }));
    const int decodes = w->pictures().decodesStarted();
    spy.clear();
    EXPECT_TRUE(w->Event_KeyDown(Qt::Key_Right));
    // The prepared neighbour is drawn at once.
    ASSERT_EQ(spy.size(), 1);
    EXPECT_GT(centre(w).green(), 200);
    EXPECT_EQ(w->pictures().decodesStarted(), decodes + 1); // only the new neighbour

    EXPECT_TRUE(w->Event_KeyDown(Qt::Key_Right));
    ASSERT_TRUE(composed(w, spy, 2));
    EXPECT_GT(centre(w).blue(), 200);
    EXPECT_TRUE(w->Event_KeyDown(Qt::Key_Right));
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(w->currentCellIndex, 2);
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(ImagePreview, OpensOnTheFirstSelectedCellAndFillsItsDisplay)
{
    addCell(writePhoto(dir.path(), QStringLiteral("a.jpg"), QSize(60, 40), Qt::red));
    addCell(writePhoto(dir.path(), QStringLiteral("b.jpg"), QSize(60, 40), Qt::green), true);
    addCell(writePhoto(dir.path(), QStringLiteral("c.jpg"), QSize(60, 40), Qt::blue), true);
    QSignalSpy opened(&strip, &ImageBrowser::DoubleClick);
    QTest::mouseDClick(&strip, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(opened.size(), 1);
    WindowImagePreview* w = WindowImagePreview::open(&strip, 1);
    EXPECT_EQ(w->geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    EXPECT_EQ(w->Canvas1()->geometry(), QRect(QPoint(0, 0), w->size()));
    EXPECT_FALSE(w->WQButton1()->isVisibleTo(w));
    // A second opening reuses the window.
    EXPECT_EQ(WindowImagePreview::open(&strip, 2), w);
}

TEST_F(ImagePreview, EmptyStripAndKeysThatDoNothing)
{
    WindowImagePreview* w = WindowImagePreview::open(&strip, 0);
    EXPECT_EQ(w->buffer.pixelColor(10, 10), QColor(234, 234, 234));
    EXPECT_TRUE(w->Event_KeyDown(Qt::Key_Right));
    EXPECT_TRUE(w->Event_KeyDown(Qt::Key_Left));
    EXPECT_EQ(beeps, 2);
    for (int key : {Qt::Key_Enter, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space, Qt::Key_A})
        EXPECT_FALSE(w->Event_KeyDown(key)) << key;
    EXPECT_EQ(WindowImagePreview::existing(), w);
}

TEST_F(ImagePreview, ClosingRedrawsTheStrip)
{
    addCell(writePhoto(dir.path(), QStringLiteral("a.jpg"), QSize(60, 40)));
    struct Close {
        const char* what;
        std::function<void(WindowImagePreview*)> act;
    };
    const Close closes[] = {
        {"Escape", [](WindowImagePreview* w) { EXPECT_FALSE(w->Event_KeyDown(Qt::Key_Escape)); }},
        {"Return", [](WindowImagePreview* w) { EXPECT_FALSE(w->Event_KeyDown(Qt::Key_Return)); }},
        {"click", [](WindowImagePreview* w) { QTest::mouseClick(w->Canvas1(), Qt::LeftButton, {}, QPoint(40, 40)); }},
    };
    for (const Close& c : closes) {
        SCOPED_TRACE(c.what);
        QPointer<WindowImagePreview> w = WindowImagePreview::open(&strip, 0);
        const int draws = strip.drawBufferCount();
        c.act(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(strip.drawBufferCount(), draws + 1);
    }
}

TEST_F(ImagePreview, ACmykFileIsReportedAndShowsTheGround)
{
    addCell(writeCmykPhoto(dir.path(), QStringLiteral("ink.jpg"), QSize(80, 60)));
    WindowImagePreview* w = WindowImagePreview::open(&strip, 0);
    ASSERT_TRUE(waitUntil([&] { return !questions.isEmpty(); }));
    EXPECT_EQ(questions.first(), QStringLiteral("ink.jpg is a CMYK jpg.  We only support RGB at this time"));
    EXPECT_EQ(centre(w), QColor(234, 234, 234));
}

TEST_F(ImagePreview, ANeighbourThatFailsQuietlyIsReportedWhenSteppedTo)
{
    addCell(writePhoto(dir.path(), QStringLiteral("fine.jpg"), QSize(60, 40)));
    addCell(writeCmykPhoto(dir.path(), QStringLiteral("next-ink.jpg"), QSize(80, 60)));
    WindowImagePreview* w = WindowImagePreview::open(&strip, 0);
    ASSERT_TRUE(waitUntil([&] {
        const auto next = w->pictures().ready(1, w->ib->cells[1]->filePath);
        return next && !next->ok;
    }));
    EXPECT_TRUE(questions.isEmpty());
    w->Event_KeyDown(Qt::Key_Right);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().startsWith(QStringLiteral("next-ink.jpg is a CMYK jpg.")));
    EXPECT_EQ(centre(w), QColor(234, 234, 234));
}

TEST_F(ImagePreview, ACutOffFileShowsWhatCouldBeRead)
{
    const QString whole = writePhoto(dir.path(), QStringLiteral("cut.jpg"), QSize(600, 400), Qt::red);
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(file.size() * 2 / 3);
    file.close();
    addCell(whole);
    WindowImagePreview* w = WindowImagePreview::open(&strip, 0);
    QSignalSpy spy(w, &WindowImagePreview::composed);
    ASSERT_TRUE(composed(w, spy, 0));
    // The top of the photo came through.
    EXPECT_GT(w->buffer.pixelColor(w->buffer.width() / 2, 160).red(), 200);
}

TEST_F(ImagePreview, AMissingFileIsOfferedForRelocationAndKeepsItsName)
{
    relocation = writePhoto(dir.path(), QStringLiteral("found.jpg"), QSize(600, 400), Qt::blue);
    addCell(QDir(dir.path()).filePath(QStringLiteral("gone.jpg")));
    WindowImagePreview* w = WindowImagePreview::open(&strip, 0);
    QSignalSpy spy(w, &WindowImagePreview::composed);
    ASSERT_TRUE(composed(w, spy, 0));
    ASSERT_FALSE(questions.isEmpty());
    EXPECT_TRUE(questions.first().startsWith(QStringLiteral("The following image is missing, can you please relocate it. ")));
    EXPECT_GT(centre(w).blue(), 200);
    EXPECT_EQ(strip.cells[0]->filePath, QDir(dir.path()).filePath(QStringLiteral("gone.jpg")));
}
