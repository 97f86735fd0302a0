// A zeel prints each photo as its file is when the run reads it, whatever
// the album learned of it before: a photo the album holds as missing or
// giving no picture (found so as it opened) whose file is put back prints
// the photo with the design's crop, and the run is whole; one whose file
// still fails prints its placeholder, named at the run's end by the cause it
// has then, and the run says it is not whole. Through the real run and the
// image pipeline as the application installs it, to JPEG files and to a PDF.
#include "../imaging/JpegFixtures.h"
#include "PdfFacts.h"
#include "PhotoSpreads.h"
#include "support/ReadDenied.h"

#include "app/PhotoFault.h"
#include "model/FolvaneProject.h"
#include "model/GroupHooks.h"
#include "model/PictureSource.h"
#include "output/SpreadZeelAlbum.h"
#include "output/ZeelProgress.h"
#include "output/ZeelRun.h"
#include "render/RenderSetup.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

namespace {

// How a photo's file stands: whole, or failing in one of these ways.
enum class FileIs { Whole, Gone, Empty, Cut, Png, Pipe, Locked, Folder, DamagedExif };

const char* nameOf(FileIs state)
{
    switch (state) {
    case FileIs::Whole: return "whole";
    case FileIs::Gone: return "gone";
    case FileIs::Empty: return "empty";
    case FileIs::Cut: return "cut before its scan";
    case FileIs::Png: return "a PNG under its name";
    case FileIs::Pipe: return "a pipe";
    case FileIs::Locked: return "without read permission";
    case FileIs::Folder: return "a folder";
    case FileIs::DamagedExif: return "with a damaged EXIF block";
    }
    return "";
}

// The cause the album and the run give each failing state.
PhotoFault faultOf(FileIs state)
{
    switch (state) {
    case FileIs::Whole: return PhotoFault::None;
    case FileIs::Gone:
    case FileIs::Folder: return PhotoFault::Missing;
    case FileIs::Empty:
    case FileIs::Cut: return PhotoFault::NoPicture;
    case FileIs::Png: return PhotoFault::OtherKind;
    case FileIs::Pipe: return PhotoFault::NotAFile;
    case FileIs::Locked: return PhotoFault::NoPermission;
    case FileIs::DamagedExif: return PhotoFault::NoOrientation;
    }
    return PhotoFault::None;
}

QByteArray asPng(const QByteArray& jpeg)
{
    QBuffer in;
    in.setData(jpeg);
    QImageReader reader(&in);
    reader.setAutoTransform(true);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    return reader.read().save(&out, "PNG") ? bytes : QByteArray();
}

// The EXIF block's TIFF header spoiled: the block is there, its orientation
// cannot be read.
QByteArray withDamagedExif(QByteArray jpeg)
{
    const qsizetype at = jpeg.indexOf(QByteArray("II*\0", 4));
    if (at < 0)
        return QByteArray();
    jpeg[at] = 'X';
    jpeg[at + 1] = 'X';
    return jpeg;
}

class PhotosAsReadByTheZeel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // As the application wires it: loads carry why a file gives no picture.
        RenderSetup::installImagePipeline();
        project.setWidth(1200);
        project.setHeight(600);
        project.DPI = 100;
    }
    void TearDown() override
    {
        PictureSource::restoreDefaults();
        GroupHooks::installSharpener({});
        GroupHooks::installColourConverter({});
    }

    // A portrait photo stored on its side (tag 6) beside a landscape one, in
    // one row, each cropped to its whole picture; in `folder`.
    SpreadPtr spreadIn(const QString& folder)
    {
        QDir().mkpath(folder);
        const QList<PhotoSpreads::Photo> photos{
            {QStringLiteral("turned.jpg"), {600, 900}, 6, {0, 0, 853, 1280}, JpegFixtures::srgbProfileBytes()},
            {QStringLiteral("beside.jpg"), {900, 600}, 1, {0, 0, 1280, 853}, JpegFixtures::srgbProfileBytes()}};
        SpreadPtr spread = PhotoSpreads::spreadOf(project, folder, photos, 1000);
        // The height the row has at its crops' shapes, as a saved album
        // holds it.
        spread->ZeelGroups.first()->setHeight(1000 / (2.0 / 3 + 3.0 / 2));
        spread->Order = 0;
        return spread;
    }

    static void putInState(const QString& path, FileIs state, const QByteArray& jpeg)
    {
        if (QFileInfo(path).isDir()) {
            ASSERT_TRUE(QDir().rmdir(path));
        } else if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
            ASSERT_TRUE(QFile::remove(path));
        }
        switch (state) {
        case FileIs::Whole:
        case FileIs::Locked: ASSERT_TRUE(JpegFixtures::writeFile(path, jpeg)); break;
        case FileIs::Gone: break;
        case FileIs::Empty: ASSERT_TRUE(JpegFixtures::writeFile(path, QByteArray())); break;
        case FileIs::Cut:
            ASSERT_TRUE(JpegFixtures::writeFile(path, jpeg.left(jpeg.indexOf(QByteArray("\xFF\xDA", 2)))));
            break;
        case FileIs::Png: ASSERT_TRUE(JpegFixtures::writeFile(path, asPng(jpeg))); break;
        case FileIs::Pipe: ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
        case FileIs::Folder: ASSERT_TRUE(QDir().mkdir(path)); break;
        case FileIs::DamagedExif: ASSERT_TRUE(JpegFixtures::writeFile(path, withDamagedExif(jpeg))); break;
        }
    }

    struct Zeeled {
        QImage print;
        QImage pdfPage;
        QStringList lines;
        ZeelProgress::Counts counts;
        QString heading;
        QList<PhotoAsRead> read; // what it found otherwise than the album held
    };

    Zeeled zeel(const QList<SpreadPtr>& spreads, const QString& name)
    {
        Zeeled out;
        for (const bool pdf : {false, true}) {
            ZeelJob job;
            job.storedMode = QStringLiteral("spreads");
            job.pdf = pdf;
            job.safeName = name;
            job.zeelFolder = QDir(dir.path()).filePath(name + (pdf ? QStringLiteral(" pdf") : QString()));
            job.desktopZeelFolder = job.zeelFolder;
            job.width = 1200;
            job.height = 600;
            job.dpi = project.DPI;
            SpreadZeelAlbum album(spreads);
            ZeelProgress progress;
            ZeelRun run(job, album, progress);
            run.processList();
            EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Finished);
            if (pdf) {
                const QList<PdfPageFacts> pages = PdfFacts::read(QDir(job.zeelFolder).filePath(name + ".pdf"));
                EXPECT_EQ(pages.size(), 1);
                if (!pages.isEmpty())
                    out.pdfPage = QImage::fromData(pages.first().imageBytes).convertToFormat(QImage::Format_RGB32);
                EXPECT_EQ(progress.allWarnings(), out.lines) << "the PDF run says another thing";
                continue;
            }
            out.print = QImage(QDir(job.zeelFolder).filePath(name + " 01.jpg")).convertToFormat(QImage::Format_RGB32);
            out.lines = progress.allWarnings();
            out.counts = progress.counts();
            out.heading = ZeelProgress::endHeading(progress.outcome(), out.counts);
            out.read = progress.photosRead();
        }
        return out;
    }

    static qint64 differing(const QImage& a, const QImage& b, const QRect& part)
    {
        qint64 n = 0;
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                if (JpegFixtures::channelDistance(a.pixel(x, y), b.pixel(x, y)) > 8)
                    ++n;
        return n;
    }

    QTemporaryDir dir;
    FolvaneProject project;
};

// The turned photo's cell (the group at 50, 50, 1000 wide, 461.5 high: a
// 2:3 cell and a 3:2 one) and its neighbour's, each well inside.
const QRect kTurnedCell(70, 70, 260, 420);
const QRect kBesideCell(380, 70, 650, 420);

TEST_F(PhotosAsReadByTheZeel, EachPhotoPrintsAsItsFileIsWhenTheRunReadsIt)
{
    struct Case {
        FileIs atOpening; // what the album found as it opened
        FileIs atZeel;    // what the run reads
    };
    const QList<Case> cases{
        {FileIs::Gone, FileIs::Whole},        {FileIs::Empty, FileIs::Whole},
        {FileIs::Cut, FileIs::Whole},         {FileIs::Png, FileIs::Whole},
        {FileIs::Pipe, FileIs::Whole},        {FileIs::Locked, FileIs::Whole},
        {FileIs::Folder, FileIs::Whole},      {FileIs::DamagedExif, FileIs::Whole},
        {FileIs::Gone, FileIs::Gone},         {FileIs::Empty, FileIs::Empty},
        {FileIs::Cut, FileIs::Cut},           {FileIs::Png, FileIs::Png},
        {FileIs::Pipe, FileIs::Pipe},         {FileIs::Locked, FileIs::Locked},
        {FileIs::Folder, FileIs::Folder},     {FileIs::DamagedExif, FileIs::DamagedExif},
        // Failing another way by the time the run reads it.
        {FileIs::Folder, FileIs::Png},        {FileIs::Png, FileIs::Gone},
        {FileIs::Pipe, FileIs::Cut},
    };

    const Zeeled whole = zeel({spreadIn(QDir(dir.path()).filePath("Whole"))}, "Whole");
    ASSERT_FALSE(whole.print.isNull());
    ASSERT_TRUE(whole.lines.isEmpty()) << whole.lines.join(" | ").toStdString();

    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.atOpening)) + " as the album opened, " + nameOf(c.atZeel) + " at the zeel");
        // Each case its own files: nothing learned of another case's.
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("Shoot%1").arg(n++));
        const SpreadPtr spread = spreadIn(folder);
        const QString path = QDir(folder).absoluteFilePath("turned.jpg");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray jpeg = file.readAll();
        file.close();

        std::optional<ReadDenied> denied;
        const auto lockIf = [&](FileIs state) {
            denied.reset();
            if (state == FileIs::Locked) {
                denied.emplace(QStringList{path}, dir.path());
                ASSERT_TRUE(denied->ok());
            }
        };
        ASSERT_NO_FATAL_FAILURE(putInState(path, c.atOpening, jpeg));
        ASSERT_NO_FATAL_FAILURE(lockIf(c.atOpening));
        // The album as it opens: its pictures read, its design drawn.
        spread->prepareForDisplay(false);
        spread->ZeelGroups.first()->settleShapesAsStored();
        const LayerPtr turned = spread->ZeelGroups.first()->baseLayer->sublayers.first();
        ASSERT_TRUE(turned->photoMissing());
        ASSERT_EQ(int(turned->photoFault()), int(faultOf(c.atOpening)));

        denied.reset();
        ASSERT_NO_FATAL_FAILURE(putInState(path, c.atZeel, jpeg));
        ASSERT_NO_FATAL_FAILURE(lockIf(c.atZeel));
        const Zeeled printed = zeel({spread}, QStringLiteral("Case%1").arg(n));
        denied.reset();
        ASSERT_EQ(printed.print.size(), whole.print.size());
        ASSERT_EQ(printed.pdfPage.size(), whole.print.size());
        EXPECT_EQ(differing(printed.pdfPage, printed.print, printed.print.rect()), 0) << "the PDF prints otherwise";
        // The neighbour prints where and as it does with every file whole.
        EXPECT_EQ(differing(printed.print, whole.print, kBesideCell), 0);
        // The editor hears of the file found otherwise, with its state read.
        if (faultOf(c.atZeel) == faultOf(c.atOpening)) {
            EXPECT_TRUE(printed.read.isEmpty());
        } else {
            ASSERT_EQ(printed.read.size(), 1);
            EXPECT_EQ(printed.read[0].path, path);
            EXPECT_EQ(int(printed.read[0].fault), int(faultOf(c.atZeel)));
            EXPECT_TRUE(printed.read[0].state == ImageFileSizes::stateOf(path));
        }

        if (c.atZeel == FileIs::Whole) {
            EXPECT_EQ(differing(printed.print, whole.print, printed.print.rect()), 0)
                << "the photo put back does not print as the whole album prints it";
            EXPECT_TRUE(printed.lines.isEmpty()) << printed.lines.join(" | ").toStdString();
            EXPECT_EQ(printed.counts.whole, 1);
            EXPECT_TRUE(printed.heading.isEmpty()) << printed.heading.toStdString();
        } else {
            // Its placeholder: white, with the sign in the middle.
            const QRect corner(kTurnedCell.left(), kTurnedCell.top(), 60, 60);
            qint64 white = 0;
            for (int y = corner.top(); y <= corner.bottom(); ++y)
                for (int x = corner.left(); x <= corner.right(); ++x)
                    white += QColor(printed.print.pixel(x, y)).lightness() > 240;
            EXPECT_GT(white, corner.width() * corner.height() * 9 / 10) << "no missing-file picture in its cell";
            EXPECT_GT(differing(printed.print, whole.print, kTurnedCell), kTurnedCell.width() * kTurnedCell.height() / 2);
            // Named once, by the cause its file has now.
            EXPECT_EQ(printed.lines.join(" | ").toStdString(), PhotoFaults::line(faultOf(c.atZeel), path).toStdString());
            EXPECT_EQ(printed.counts.whole, 0);
            EXPECT_EQ(printed.heading.toStdString(),
                      "Zeeling is complete: 0 of 1 spread is whole. Please see the warnings!");
        }
    }
}

} // namespace
