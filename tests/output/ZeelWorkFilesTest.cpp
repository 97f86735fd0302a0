// The work files a killed zeel left behind: which names are the run's own,
// and which files of a zeel folder go (only those, only stale ones).
#include "output/ZeelWorkFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeAged(const QString& path, int secondsAgo)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    ASSERT_TRUE(file.flush()); // else the write, at close, would stamp it anew
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
}

} // namespace

TEST(ZeelWorkFiles, OnlyTheRunsOwnNamesAreWorkFiles)
{
    const struct {
        const char* name;
        bool work;
    } cases[] = {
        {"Wedding 01pdf#Zeel#.jpg", true},
        {"Wedding 01 Leftpdf#Zeel#.JPG", true},
        {"Weddingpdf#Zeel#.pdf", true},
        {"Wedding 01pdf#Zeel#.jpg.Ab12Cd", true}, // the file an earlier version wrote it through
        {".Wedding 01.jpg.folvane-save-Ab12Cd", true}, // the file a print is written through
        {".Wedding 01 Leftpdf#Zeel#.jpg.folvane-save-9zZ0aA", true},
        {"Wedding 01.jpg.folvane-save-Ab12Cd", false}, // not hidden: not the program's
        {".Wedding 01.jpg.folvane-save-Ab12", false},
        {".Wedding 01.jpg.folvane-save-Ab12Cd.jpg", false},
        {"Wedding.pdf", false},
        {"Wedding 01.jpg", false},
        {"Wedding 01.jpg.Ab12Cd", false}, // a print's: a person may name a file so
        {"pdf#Zeel#.pdf", false},
        {"notes pdf#Zeel# list.txt", false},
        {"Weddingpdf#Zeel#.pdf.backup", false},
        {"Wedding 01pdf#Zeel#.jpg.toolong7", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZeelWorkFiles::isWorkFileName(QString::fromUtf8(c.name)), c.work) << c.name;
}

TEST(ZeelWorkFiles, AStaleWorkFileGoesAndNothingElseDoes)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Wedding Zeeled!"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDir in(folder);
    writeAged(in.filePath(QStringLiteral("Weddingpdf#Zeel#.pdf")), 3600);
    writeAged(in.filePath(QStringLiteral("Wedding 02pdf#Zeel#.jpg")), 3600);
    writeAged(in.filePath(QStringLiteral("Wedding 03pdf#Zeel#.jpg.Qx81Lm")), 3600);
    writeAged(in.filePath(QStringLiteral(".Wedding 05.jpg.folvane-save-Qx81Lm")), 3600);
    writeAged(in.filePath(QStringLiteral("Wedding.pdf")), 3600);
    writeAged(in.filePath(QStringLiteral("Wedding 01.jpg")), 3600);
    writeAged(home.filePath(QStringLiteral("elsewhere.pdf")), 3600);
    ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("elsewhere.pdf")), in.filePath(QStringLiteral("Linkpdf#Zeel#.pdf"))));
    ASSERT_TRUE(in.mkdir(QStringLiteral("Folderpdf#Zeel#.pdf")));
    writeAged(in.filePath(QStringLiteral("Wedding 04pdf#Zeel#.jpg")), -5); // written since: a run's own

    const QDateTime start = QDateTime::currentDateTime();
    EXPECT_EQ(ZeelWorkFiles::removeStale(folder, start), 4);
    EXPECT_EQ(in.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"Folderpdf#Zeel#.pdf", "Linkpdf#Zeel#.pdf", "Wedding 01.jpg", "Wedding 04pdf#Zeel#.jpg",
                           "Wedding.pdf"}));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("elsewhere.pdf"))));

    // At start, every zeel folder inside the folders the program knows.
    const QString second = home.filePath(QStringLiteral("Desktop/Trip Zeeled!"));
    ASSERT_TRUE(QDir().mkpath(second));
    writeAged(QDir(second).filePath(QStringLiteral("Trippdf#Zeel#.pdf")), 60);
    writeAged(home.filePath(QStringLiteral("Desktop/Otherpdf#Zeel#.pdf")), 60); // not in a zeel folder
    EXPECT_EQ(ZeelWorkFiles::zeelFoldersIn({home.path(), home.filePath(QStringLiteral("Desktop"))}),
              QStringList({folder, second}));
    ZeelWorkFiles::clearAtStart({home.path(), home.filePath(QStringLiteral("Desktop"))}, start).wait();
    EXPECT_FALSE(QFile::exists(QDir(second).filePath(QStringLiteral("Trippdf#Zeel#.pdf"))));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Desktop/Otherpdf#Zeel#.pdf"))));
    EXPECT_TRUE(in.exists(QStringLiteral("Wedding 04pdf#Zeel#.jpg")));
}
