#include "PdfFacts.h"
#include "imaging/JpegFixtures.h"

#include "app/Exceptions.h"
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
