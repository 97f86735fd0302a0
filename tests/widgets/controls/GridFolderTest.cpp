// The folder fills and the filtered rebuild, over folders of tiny JPEGs made
// at test time.
#include "GridTestSupport.h"
#include "support/ScriptedAnswers.h"
#include "widgets/grid/FolderThumbnails.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gridtest;

namespace {

const QString kOverload = QStringLiteral("This is Folvane's Thermal Overload Protection :)");

struct FolderFixture : ::testing::Test {
    QTemporaryDir dir;
    ScriptedAnswers answers;
    std::unique_ptr<WQGridListbox> grid = shownGrid(300, 300);
    QString folder() const { return dir.path(); }
    QString jpeg(const QString& name, int w = 16, int h = 12) { return writeJpeg(folder(), name, w, h); }
    QString file(const QString& name, const QByteArray& bytes)
    {
        QFile f(QDir(folder()).absoluteFilePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
};

using GridFolderFill = FolderFixture;
using GridFilteredRebuild = FolderFixture;

// The filtered rebuild's clock: files are as old as the test says.
class GridWithAges : public WQGridListbox {
public:
    QHash<QString, qint64> ageSeconds;

protected:
    QDateTime entryCreationTime(const QFileInfo& entry) const override
    {
        return QDateTime::currentDateTime().addSecs(-ageSeconds.value(entry.fileName(), 0));
    }
};

} // namespace

TEST_F(GridFolderFill, OneCellPerPictureFileInNameOrder)
{
    jpeg("b.jpg");
    jpeg("a.JPG");
    jpeg(".hidden.jpg");
    QDir(folder()).mkdir("sub.jpg");
    file("notes.txt", "not a picture");
    jpeg("c.jpg");
    EventLog log(*grid);
    grid->SetCurrentFolder(folder());
    EXPECT_EQ(rowsOf(*grid), QStringList({"a.JPG b.jpg c.jpg", "- - -"}));
    // Six entries, all counted for the progress.
    EXPECT_EQ(log.lines, QStringList({"progress 33", "progress 66", "progress 100", "count 3", "done"}));
    const WQCellRef first = grid->CellTag(0, 0);
    EXPECT_EQ(first->filePath, QDir(folder()).absoluteFilePath("a.JPG"));
    EXPECT_FALSE(first->selected);
    EXPECT_EQ(grid->currentFolder, folder());
    EXPECT_FALSE(grid->loading);
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(GridFolderFill, ProgressByEntryCount)
{
    struct Case {
        int entries;
        QStringList progress;
    };
    const QList<Case> cases = {
        {0, {}}, {1, {}}, {3, {"progress 66"}}, {4, {"progress 50", "progress 100"}}, {5, {"progress 40", "progress 80"}}};
    for (const Case& c : cases) {
        QTemporaryDir sub;
        for (int i = 0; i < c.entries; ++i)
            writeJpeg(sub.path(), QStringLiteral("p%1.jpg").arg(i), 8, 8);
        EventLog log(*grid);
        grid->SetCurrentFolder(sub.path());
        EXPECT_EQ(log.only("progress"), c.progress) << c.entries;
        EXPECT_EQ(log.only("count"), QStringList({QStringLiteral("count %1").arg(c.entries)}));
        EXPECT_EQ(grid->ListCount(), c.entries / 3 + 1);
    }
}

TEST_F(GridFolderFill, ThumbnailsAreDecodedSmallAndScaledTo200)
{
    jpeg("tall.jpg", 400, 600);
    jpeg("wide.jpg", 800, 600);
    jpeg("odd.jpg", 13, 7);
    grid->SetCurrentFolder(folder());
    // 13 x 7 decodes at one eighth as 2 x 1, which sets the thumbnail's shape.
    EXPECT_EQ(grid->CellTag(0, 0)->thumbnail().size(), QSize(200, 100));
    EXPECT_EQ(grid->CellTag(0, 1)->thumbnail().size(), QSize(133, 200));
    EXPECT_EQ(grid->CellTag(0, 2)->thumbnail().size(), QSize(200, 150));
}

TEST_F(GridFolderFill, CmykFilesAreRefusedWithTheMembersMessage)
{
    jpeg("a.jpg");
    writeCmykJpeg(folder(), "print.jpg", 16, 16);
    grid->SetCurrentFolder(folder());
    EXPECT_EQ(answers.askedTexts(), QStringList({"print.jpg is a CMYK jpg.  Sorry, We only support RGB at this time."}));
    EXPECT_EQ(grid->gridCount(), 1);

    answers.clear();
    grid->SetCurrentFolderJPEG(folder());
    EXPECT_EQ(answers.askedTexts(), QStringList({"print.jpg is a CMYK jpg.  We only support RGB at this time"}));
    EXPECT_EQ(grid->gridCount(), 1);

    // The general reader has no CMYK test.
    answers.clear();
    grid->SetCurrentFolderALL(folder());
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_EQ(grid->gridCount(), 2);
}

TEST_F(GridFolderFill, JpegAndAllReadersDifferOnOtherFormats)
{
    jpeg("a.jpg", 40, 20);
    picture(30, 60).save(QDir(folder()).absoluteFilePath("b.png"), "PNG");
    grid->SetCurrentFolderJPEG(folder());
    EXPECT_EQ(rowsOf(*grid), QStringList({"a.jpg - -"}));
    EXPECT_EQ(grid->CellTag(0, 0)->thumbnail().size(), QSize(200, 100));
    grid->SetCurrentFolderALL(folder());
    EXPECT_EQ(rowsOf(*grid), QStringList({"a.jpg b.png -"}));
    EXPECT_EQ(grid->CellTag(0, 1)->thumbnail().size(), QSize(100, 200));
}

TEST_F(GridFolderFill, StartTests)
{
    EventLog log(*grid);
    grid->SetCurrentFolder(QString());
    grid->SetCurrentFolder(jpeg("x.jpg")); // a file, not a folder
    grid->SetCurrentFolderALL(folder() + "/missing");
    grid->loading = true;
    grid->SetCurrentFolder(folder());
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_TRUE(grid->currentFolder.isEmpty());
    // The other members start even while a fill runs.
    grid->SetCurrentFolderJPEG(folder());
    EXPECT_EQ(grid->gridCount(), 1);
    EXPECT_FALSE(grid->loading);
}

TEST_F(GridFolderFill, NestedFillsFromHandlers)
{
    for (int i = 0; i < 4; ++i)
        jpeg(QStringLiteral("p%1.jpg").arg(i));
    QTemporaryDir other;
    writeJpeg(other.path(), "o.jpg", 8, 8);
    QString afterRefused;
    QString afterAll;
    QObject::connect(grid.get(), &WQGridListbox::ProgressUpdate, [&](qint64 percent) {
        if (percent == 50) {
            grid->SetCurrentFolder(other.path()); // refused: a fill is running
            afterRefused = grid->currentFolder;
            grid->SetCurrentFolderALL(other.path());
            afterAll = grid->currentFolder;
        }
    });
    grid->SetCurrentFolder(folder());
    EXPECT_EQ(afterRefused, folder());
    EXPECT_EQ(afterAll, other.path());
    // The outer fill goes on from its own next position after the inner one.
    EXPECT_EQ(rowsOf(*grid), QStringList({"o.jpg p1.jpg p2.jpg", "p3.jpg - -"}));
    EXPECT_EQ(grid->gridCount(), 4);
    EXPECT_FALSE(grid->loading);
}

TEST_F(GridFolderFill, FailureShowsOneMessageAndTheNextFillRuns)
{
    for (int i = 0; i < 4; ++i)
        jpeg(QStringLiteral("p%1.jpg").arg(i));
    bool fail = true;
    QObject::connect(grid.get(), &WQGridListbox::ProgressUpdate, [&](qint64 percent) {
        if (fail && percent == 100)
            throw std::runtime_error("handler failed");
    });
    EventLog log(*grid);
    grid->SetCurrentFolder(folder());
    EXPECT_EQ(answers.askedTexts(), QStringList({kOverload}));
    EXPECT_FALSE(grid->loading);
    EXPECT_EQ(grid->gridCount(), 3);
    EXPECT_TRUE(log.only("done").isEmpty());

    // The other members pass the failure on, with the flags lowered.
    EXPECT_THROW(grid->RedrawFilter(), std::runtime_error);
    EXPECT_FALSE(grid->loading);
    EXPECT_FALSE(grid->suppressResizing);

    fail = false;
    log.clear();
    grid->SetCurrentFolder(folder());
    EXPECT_EQ(grid->gridCount(), 4);
    EXPECT_EQ(log.lines.last(), QString("done"));
}

TEST_F(GridFilteredRebuild, ReusesCellsAndDecodesOnlyNewFiles)
{
    GridWithAges aged;
    aged.resize(300, 300);
    aged.show();
    aged.maxTime = -1;
    EventLog log(aged);
    aged.RedrawFilter(); // no folder yet
    EXPECT_TRUE(log.lines.isEmpty());

    jpeg("a.jpg");
    jpeg("b.jpg");
    aged.SetCurrentFolder(folder());
    const WQCellRef a = aged.CellTag(0, 0);
    const WQCellRef b = aged.CellTag(0, 1);
    b->selected = true;
    // A cell whose stored path differs only in letter case is found again.
    b->filePath = b->filePath.toUpper().replace(folder().toUpper(), folder());
    a->setThumbnail(picture(5, 5));
    jpeg("ab.jpg");
    QFile::remove(QDir(folder()).absoluteFilePath("a.jpg"));
    jpeg("a.jpg"); // same name: still reused (the earlier cell is kept)
    aged.RedrawFilter();
    EXPECT_EQ(rowsOf(aged), QStringList({"a.jpg ab.jpg b.jpg", "- - -"}));
    EXPECT_EQ(aged.CellTag(0, 0), a);
    EXPECT_EQ(aged.CellTag(0, 0)->thumbnail().size(), QSize(5, 5));
    EXPECT_EQ(aged.CellTag(0, 2), b);
    EXPECT_TRUE(b->selected);
    EXPECT_FALSE(aged.CellTag(0, 1)->selected);
    EXPECT_FALSE(aged.loading);
    EXPECT_FALSE(aged.suppressResizing);
}

TEST_F(GridFilteredRebuild, AgeLimit)
{
    GridWithAges aged;
    aged.resize(300, 300);
    aged.show();
    jpeg("new.jpg");
    jpeg("hour.jpg");
    jpeg("old.jpg");
    aged.ageSeconds = {{"new.jpg", 0}, {"hour.jpg", 3600}, {"old.jpg", 3601}};
    aged.maxTime = -1;
    aged.SetCurrentFolder(folder());
    EXPECT_EQ(aged.gridCount(), 3);
    aged.maxTime = 3600;
    aged.RedrawFilter();
    EXPECT_EQ(rowsOf(aged), QStringList({"hour.jpg new.jpg -"}));
    aged.maxTime = 0;
    aged.RedrawFilter();
    EXPECT_EQ(rowsOf(aged), QStringList({"new.jpg - -"}));
}

TEST_F(GridFilteredRebuild, PostponedLayoutPassRunsOnceBeforeDone)
{
    for (int i = 0; i < 4; ++i)
        jpeg(QStringLiteral("p%1.jpg").arg(i));
    grid->maxTime = -1;
    grid->SetCurrentFolder(folder());
    QStringList order;
    QObject::connect(grid.get(), &WQGridListbox::ProgressUpdate, [&] {
        grid->resize(200, 300);
        grid->RedrawSizing();
        order << QStringLiteral("asked %1").arg(grid->ColumnCount());
    });
    QObject::connect(grid.get(), &WQGridListbox::gridCountChanged,
                     [&] { order << QStringLiteral("count %1").arg(grid->ColumnCount()); });
    QObject::connect(grid.get(), &WQGridListbox::ProgressDone,
                     [&] { order << QStringLiteral("done %1").arg(grid->ColumnCount()); });
    grid->RedrawFilter();
    EXPECT_EQ(order, QStringList({"asked 3", "asked 3", "count 3", "done 2"}));
    EXPECT_EQ(rowsOf(*grid), QStringList({"p0.jpg p1.jpg", "p2.jpg p3.jpg", "- -"}));
    EXPECT_FALSE(grid->needResize);
}

TEST(GridFolderHelpers, EntryTestAndLookup)
{
    QTemporaryDir dir;
    const QFileInfo picture(writeJpeg(dir.path(), "a.jpg", 4, 4));
    const QFileInfo hidden(writeJpeg(dir.path(), ".b.jpg", 4, 4));
    const QFileInfo folder(dir.path());
    EXPECT_TRUE(WQGridListbox::IsValidForWQCELL(&picture));
    EXPECT_FALSE(WQGridListbox::IsValidForWQCELL(&hidden));
    EXPECT_FALSE(WQGridListbox::IsValidForWQCELL(&folder));
    EXPECT_FALSE(WQGridListbox::IsValidForWQCELL(nullptr));

    QList<WQCellRef> cells = namedCells({"x", "y", "z"});
    cells[1]->filePath = picture.absoluteFilePath().toUpper();
    cells[2]->filePath = picture.absoluteFilePath();
    EXPECT_EQ(WQGridListbox::ContainsThisFile(cells, &picture), 1);
    EXPECT_EQ(WQGridListbox::ContainsThisFile(cells, &hidden), -1);
    EXPECT_EQ(WQGridListbox::ContainsThisFile(cells, nullptr), -1);

    EXPECT_TRUE(jpegIsCmyk(writeCmykJpeg(dir.path(), "c.jpg", 8, 8)));
    EXPECT_FALSE(jpegIsCmyk(picture.absoluteFilePath()));
}
