#include "PdfFacts.h"
#include "imaging/JpegFixtures.h"

#include "app/Exceptions.h"
#include "imaging/pipeline/JpegDecoder.h"
#include "output/JpegHeader.h"
#include "output/PrintPdf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace JpegFixtures;

TEST(PrintPdf, PagesAreTheJpegBytesWithTheirProfileAtExactSize)
{
    QTemporaryDir dir;
    const QByteArray icc = adobeProfileBytes();
    const QByteArray wide = withMarkers(encodeRgb(quadrants(200, 100)), {}, icc, 1000); // chunked profile
    const QByteArray tall = withMarkers(encodeRgb(flat(60, 90, Qt::red)), {}, srgbProfileBytes());
    ASSERT_TRUE(writeFile(dir.filePath("a.jpg"), wide));
    ASSERT_TRUE(writeFile(dir.filePath("b.jpg"), tall));

    PrintPdf pdf;
    ASSERT_TRUE(pdf.create(dir.filePath("out.pdf")));
    pdf.addJpegPage(dir.filePath("a.jpg"), 200, 100, 254);
    QFile::remove(dir.filePath("a.jpg")); // the page must not need the file any more
    pdf.addJpegPage(dir.filePath("b.jpg"), 60, 90, 300);
    pdf.close();

    const QList<PdfPageFacts> pages = PdfFacts::read(dir.filePath("out.pdf"));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_NEAR(pages[0].width, 200.0 / 254 * 72, 1e-3);
    EXPECT_NEAR(pages[0].height, 100.0 / 254 * 72, 1e-3);
    EXPECT_NEAR(pages[1].width, 14.4, 1e-9);
    EXPECT_NEAR(pages[1].height, 21.6, 1e-9);
    EXPECT_EQ(pages[0].filter, "DCTDecode");
    EXPECT_EQ(pages[0].colorSpace, "ICCBased");
    EXPECT_EQ(pages[0].icc, icc);
    EXPECT_EQ(pages[0].imageBytes, wide);
    EXPECT_EQ(pages[1].icc, srgbProfileBytes());
    EXPECT_EQ(pages[1].imageBytes, tall);
}

TEST(PrintPdf, PagePointsDivideFirst)
{
    EXPECT_DOUBLE_EQ(PrintPdf::pagePoints(7200, 300), 1728.0);
    EXPECT_DOUBLE_EQ(PrintPdf::pagePoints(3000, 300), 720.0);
    EXPECT_DOUBLE_EQ(PrintPdf::pagePoints(7200, 254), 7200.0 / 254 * 72);
}

TEST(PrintPdf, FileThatCannotBeCreatedAndUnreadableJpeg)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("taken.pdf"); // a folder where the file should be
    PrintPdf blocked;
    EXPECT_FALSE(blocked.create(dir.filePath("taken.pdf")));
    blocked.addJpegPage(dir.filePath("none.jpg"), 10, 10, 300); // no file: nothing happens
    EXPECT_EQ(blocked.pageCount(), 0);

    PrintPdf pdf;
    ASSERT_TRUE(pdf.create(dir.filePath("x.pdf")));
    ASSERT_TRUE(writeFile(dir.filePath("not.jpg"), "plain text"));
    EXPECT_THROW(pdf.addJpegPage(dir.filePath("not.jpg"), 10, 10, 300), UnsupportedFormatException);
    EXPECT_THROW(pdf.addJpegPage(dir.filePath("missing.jpg"), 10, 10, 300), IOException);
    pdf.discard();
    EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf")));
}

// The page is drawn with the frame the decoder reads, also where the markers
// are unusual: a stray FF 00 right after the start marker (which the decoder
// passes over as extraneous bytes), fill bytes before a marker, a profile in
// several chunks, a grey and an ink file.
TEST(PrintPdf, PageHeaderIsTheDecodersOwn)
{
    QTemporaryDir dir;
    const QByteArray plain = encodeRgb(quadrants(48, 32));
    const auto afterStart = [](const QByteArray& jpeg, const QByteArray& inserted) {
        return jpeg.left(2) + inserted + jpeg.mid(2);
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        int width, height, components;
    };
    const Case cases[] = {
        {"stray zero", afterStart(plain, QByteArray("\xFF\x00", 2)), 48, 32, 3},
        {"stray zeros and fill", afterStart(plain, QByteArray("\xFF\x00\xFF\x00\xFF", 5)), 48, 32, 3},
        {"chunked profile", withMarkers(plain, {}, adobeProfileBytes(), 700), 48, 32, 3},
        {"grey", encodeGrey(flat(20, 10, Qt::gray).convertToFormat(QImage::Format_Grayscale8)), 20, 10, 1},
        {"ink", encodeCmyk(QByteArray(12 * 6 * 4, char(40)), 12, 6), 12, 6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".jpg"));
        ASSERT_TRUE(writeFile(path, c.bytes));
        JpegDecoder::Request request;
        request.output = JpegDecoder::Output::HeaderOnly;
        const JpegDecoder::Result probe = JpegDecoder::decodeFile(path, request);
        ASSERT_TRUE(probe.ok()) << probe.errorText.toStdString();
        const JpegHeader header = JpegHeaders::read(path);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        EXPECT_EQ(header.components, c.components);
        EXPECT_EQ(header.width, probe.storedWidth);
        EXPECT_EQ(header.height, probe.storedHeight);
        EXPECT_EQ(header.components, probe.components);
        EXPECT_EQ(header.icc, probe.iccProfile);
    }

    // And such a file becomes a page of its own size.
    PrintPdf pdf;
    ASSERT_TRUE(pdf.create(dir.filePath("odd.pdf")));
    pdf.addJpegPage(dir.filePath("stray zero.jpg"), 48, 32, 72);
    pdf.close();
    const QList<PdfPageFacts> pages = PdfFacts::read(dir.filePath("odd.pdf"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NEAR(pages[0].width, 48, 1e-9);
    EXPECT_NEAR(pages[0].height, 32, 1e-9);
}
