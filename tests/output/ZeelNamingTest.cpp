#include "output/ZeelJob.h"
#include "output/ZeelNaming.h"
#include "output/ZeelPagePlan.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(ZeelNaming, FileAndFolderNames)
{
    EXPECT_EQ(ZeelNaming::spreadNumber(0), "01");
    EXPECT_EQ(ZeelNaming::spreadNumber(98), "99");
    EXPECT_EQ(ZeelNaming::spreadNumber(99), "100");
    EXPECT_EQ(ZeelNaming::fileName(" Lake House ", 2, "", false), "Lake House 03.jpg");
    EXPECT_EQ(ZeelNaming::fileName("Lake House", 2, " Left", true), "Lake House 03 Leftpdf#Zeel#.jpg");
    EXPECT_EQ(ZeelNaming::folderName("Trip "), "Trip  Zeeled!");
    EXPECT_EQ(ZeelNaming::pdfFileName(" Lake House", true, "Lake House 03pdf#Zeel#.jpg"), "Lake House.pdf");
    EXPECT_EQ(ZeelNaming::pdfFileName("Lake House", false, "Lake House 03 Rightpdf#Zeel#.jpg"), "Lake House 03 Right.pdf");
    EXPECT_TRUE(ZeelNaming::hasPdfMarker("a 01PDF#zeel#.jpg"));
    EXPECT_EQ(ZeelSafeName::of(R"(Beach/Lake: June\*?"<>|,)"), "Beach-Lake- June--------");
}

TEST(ZeelPagePlan, ModesAndPiecesPerSpread)
{
    using P = ZeelPiece;
    EXPECT_EQ(ZeelPagePlan::runMode("Spreads", true), "mixedspreads");
    EXPECT_EQ(ZeelPagePlan::runMode("pages", true), "mixedpages");
    EXPECT_EQ(ZeelPagePlan::runMode("pages", false), "pages");
    EXPECT_EQ(ZeelPagePlan::runMode("odd", true), "odd");
    EXPECT_EQ(ZeelPagePlan::restoredMode("mixedpages"), "pages");

    struct Case {
        const char* mode;
        int index, count;
        QList<P> expected;
    } cases[] = {
        {"spreads", 0, 3, {P::WholeSpread}},
        {"pages", 1, 3, {P::LeftPage, P::RightPage}},
        {"mixedspreads", 0, 4, {P::RightPage}},
        {"mixedspreads", 1, 4, {P::WholeSpread}},
        {"mixedspreads", 3, 4, {P::LeftPage}},
        {"mixedspreads", 0, 1, {P::LeftPage, P::RightPage}},
        {"mixedpages", 0, 2, {P::RightPage}},
        {"mixedpages", 1, 2, {P::LeftPage}},
        {"mixedpages", 1, 3, {P::LeftPage, P::RightPage}},
        {"MIXEDPAGES", 0, 1, {P::LeftPage, P::RightPage}},
        {"mixed", 0, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.index));
        EXPECT_EQ(ZeelPagePlan::pieces(c.mode, c.index, c.count), c.expected);
    }
}

TEST(ZeelPagePlan, OddWidthLosesTheLastColumn)
{
    QImage spread(7, 2, QImage::Format_RGB32);
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 2; ++y)
            spread.setPixel(x, y, qRgb(x * 30, 0, 0));
    const QImage left = ZeelPagePlan::page(spread, ZeelPiece::LeftPage);
    const QImage right = ZeelPagePlan::page(spread, ZeelPiece::RightPage);
    ASSERT_EQ(left.size(), QSize(3, 2));
    ASSERT_EQ(right.size(), QSize(3, 2));
    EXPECT_EQ(qRed(left.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(right.pixel(0, 0)), 90);
    EXPECT_EQ(qRed(right.pixel(2, 1)), 150);
}
