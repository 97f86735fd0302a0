// What a zeel run removes and replaces: its prints, its PDF and its own
// pages only. A person's files whose names look like the run's work files
// stay, nothing is written through a link, and a run beside another (of
// another program, into the same folder) takes nothing of the other's.
#include "PdfFacts.h"
#include "TinyAlbum.h"

#include "app/HandOff.h"
#include "app/StoreFileWrite.h"
#include "output/ZeelRun.h"
#include "output/ZeelThread.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <semaphore>

namespace {

class ZeelOthersFilesTest : public ::testing::Test {
protected:
    ZeelJob job(bool pdf) const
    {
        ZeelJob j;
        j.storedMode = QStringLiteral("spreads");
        j.pdf = pdf;
        j.safeName = QStringLiteral("Wedding");
        j.zeelFolder = folder;
        j.desktopZeelFolder = dir.filePath(QStringLiteral("Desktop/Wedding Zeeled!"));
        j.dpi = 300;
        j.width = 40;
        j.height = 16;
        return j;
    }
    ZeelProgress::Outcome zeel(const ZeelJob& j, int spreads)
    {
        progress.reset();
        TinyAlbum album(spreads);
        ZeelRun(j, album, progress).processList();
        return progress.outcome();
    }
    static void write(const QString& path, const QByteArray& bytes, int secondsAgo = 0)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        ASSERT_TRUE(file.flush());
        if (secondsAgo > 0) {
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                         QFileDevice::FileModificationTime));
        }
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList everything() const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Out/Wedding Zeeled!"));
    ZeelProgress progress;
};

} // namespace

TEST_F(ZeelOthersFilesTest, EveryFileNamedLikeTheRunsWorkStaysThroughJpegAndPdfZeels)
{
    const QStringList persons{
        "Wedding 01pdf#Zeel#.jpg.backup",
        "holiday PDF#ZEEL#.PDF",
        "Copy of Wedding pdf#Zeel#.pdf",
        "Wedding 02pdf#Zeel#.jpg", // a page's own name, kept from long ago
        "Weddingpdf#Zeel#.pdf",
        ".Wedding 01.jpg.folvane-save-Ab12Cd",
        "Wedding 01pdf#Zeel#.jpg.Ab12Cd",
        "Wedding 02 Leftpdf#Zeel#.JPG",
    };
    for (const QString& name : persons)
        write(QDir(folder).filePath(name), "a person's " + name.toUtf8(), 3600);

    ZeelJob whole = job(false);
    EXPECT_EQ(zeel(whole, 2), ZeelProgress::Outcome::Finished);
    whole.pdf = true;
    EXPECT_EQ(zeel(whole, 3), ZeelProgress::Outcome::Finished);
    ZeelJob second = job(true);
    second.entireAlbum = false;
    second.currentOrder = 1;
    EXPECT_EQ(zeel(second, 3), ZeelProgress::Outcome::Finished) << progress.allWarnings().join("\n").toStdString();

    for (const QString& name : persons)
        EXPECT_EQ(bytesOf(QDir(folder).filePath(name)), "a person's " + name.toUtf8()) << name.toStdString();
    QStringList expected = persons;
    expected << "Wedding 01.jpg" << "Wedding 02.jpg" << "Wedding.pdf" << "Wedding 02.pdf";
    expected.sort();
    QStringList found = everything();
    found.sort();
    EXPECT_EQ(found, expected);
    EXPECT_EQ(PdfFacts::read(QDir(folder).filePath("Wedding.pdf")).size(), 3);
    EXPECT_EQ(PdfFacts::read(QDir(folder).filePath("Wedding 02.pdf")).size(), 1);
}

TEST_F(ZeelOthersFilesTest, NothingIsWrittenThroughALink)
{
    const QString elsewhere = dir.filePath("Photos/original.jpg");
    write(elsewhere, "the person's photo");
    const QDir out(folder);
    ASSERT_TRUE(out.mkpath("."));
    // Named like a page and like the PDF's work file of earlier versions:
    // the run's own files go elsewhere, and the links stay.
    for (const char* name : {"Wedding 01pdf#Zeel#.jpg", "Weddingpdf#Zeel#.pdf", ".Wedding.pdf.folvane-save-Ab12Cd"})
        ASSERT_TRUE(QFile::link(elsewhere, out.filePath(name)));
    EXPECT_EQ(zeel(job(true), 2), ZeelProgress::Outcome::Finished) << progress.allWarnings().join("\n").toStdString();
    EXPECT_EQ(bytesOf(elsewhere), "the person's photo");
    for (const char* name : {"Wedding 01pdf#Zeel#.jpg", "Weddingpdf#Zeel#.pdf", ".Wedding.pdf.folvane-save-Ab12Cd"})
        EXPECT_TRUE(QFileInfo(out.filePath(name)).isSymLink()) << name;
    EXPECT_EQ(PdfFacts::read(out.filePath("Wedding.pdf")).size(), 2);

    // Where a print or the PDF goes stands a link: that file is not made,
    // the run says why, and the link and its file stay as they were.
    const struct {
        bool pdf;
        const char* name;
        const char* line;
    } cases[] = {
        {false, "Wedding 02.jpg", "Folvane could not write Wedding 02.jpg: a link stands where the file goes"},
        {true, "Wedding.pdf", "We were not able to create your pdf. Please make sure it's not already open in another "
                              "program (a link stands where the file goes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(out.filePath(c.name));
        ASSERT_TRUE(QFile::link(elsewhere, out.filePath(c.name)));
        EXPECT_EQ(zeel(job(c.pdf), 2), ZeelProgress::Outcome::Failed);
        const QStringList lines = progress.allWarnings();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return line.startsWith(QString::fromLatin1(c.line));
        })) << lines.join("\n").toStdString();
        EXPECT_EQ(bytesOf(elsewhere), "the person's photo");
        EXPECT_TRUE(QFileInfo(out.filePath(c.name)).isSymLink());
    }
}

// Two programs zeel the same album into one folder at once (two
// configurations sharing a Desktop): the second's start of a run and its
// end take nothing of the first's work, and both make their PDF whole.
TEST_F(ZeelOthersFilesTest, ARunBesideAnotherIntoTheSameFolderTakesNothingOfIt)
{
    std::binary_semaphore firstPageWritten{0}, goOn{0};
    auto first = std::make_unique<TinyAlbum>(3);
    first->onRestore = [&](int index) {
        if (index != 1)
            return;
        firstPageWritten.release(); // spread 1 is in the PDF, spread 2 drawn
        goOn.acquire();
    };
    ZeelThread running;
    running.prepare(job(true), std::move(first));
    running.start();
    firstPageWritten.acquire();
    // The PDF being written has no name yet, or only a hidden one of the
    // program's own, as every file the program writes whole.
    for (const QString& name : everything())
        EXPECT_TRUE(StoreFileWrite::isTemporaryName(name)) << name.toStdString();

    EXPECT_EQ(zeel(job(true), 2), ZeelProgress::Outcome::Finished) << progress.allWarnings().join("\n").toStdString();
    goOn.release();
    ASSERT_TRUE(HandOff::wait(running, 60000));
    EXPECT_EQ(running.progress.outcome(), ZeelProgress::Outcome::Finished)
        << running.progress.allWarnings().join("\n").toStdString();
    EXPECT_EQ(PdfFacts::read(QDir(folder).filePath("Wedding.pdf")).size(), 3);
    EXPECT_EQ(everything(), QStringList{"Wedding.pdf"});
}
