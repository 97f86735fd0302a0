// Two small rules of the proofing windows: the caret that takes a merge tag
// as one unit, and where the spread list draws a thumbnail.
#include "proofing/MergeTagSelection.h"
#include "proofing/ProofSpreadCell.h"

#include <gtest/gtest.h>

TEST(MergeTagSelectionTest, ASelectionStartingInsideATagTakesTheWholeTag)
{
    const QString body = "Hi <<CLIENT_NAME>>, see <<login_link>> or <<CLIENT NAME>>";
    // "<<CLIENT_NAME>>" stands at 3..17; "<<login_link>>" at 24..37.
    struct Case {
        int start;
        QString selected;
        int expectedStart; // -1: the selection stays
        int expectedLength;
    };
    const Case cases[] = {
        {0, "", -1, 0},
        {1, "", -1, 0},
        {3, "", -1, 0},   // in front of the tag
        {4, "", -1, 0},   // between the two '<'
        {5, "", -1, 0},   // straight after "<<"
        {6, "", 3, 15},   // after the first letter of the word
        {16, "", 3, 15},  // before the closing ">>"
        {17, "", 3, 15},  // between the two '>'
        {18, "", -1, 0},  // straight after the tag
        {6, "LIENT", 3, 15}, // a selection dragged from inside is cut back to the tag
        {3, "<<CLIENT_NAME>>", -1, 0},
        {30, "", 24, 14}, // tags match in any letter case
        {48, "", -1, 0},  // a blank in place of the underscore is no tag
        {int(body.size()), "", -1, 0},
    };
    for (const Case& k : cases) {
        const auto tag = MergeTagSelection::wholeTag(body, k.start, k.selected);
        if (k.expectedStart < 0) {
            EXPECT_FALSE(tag) << k.start;
        } else {
            ASSERT_TRUE(tag) << k.start;
            EXPECT_EQ(tag->first, k.expectedStart) << k.start;
            EXPECT_EQ(tag->second, k.expectedLength) << k.start;
        }
    }
    // Once the tag is selected, selecting it again changes nothing.
    EXPECT_FALSE(MergeTagSelection::wholeTag(body, 3, "<<client_name>>"));
}

TEST(ProofSpreadCellTest, ThumbnailsAreFittedWithAMarginAndCentred)
{
    struct Case {
        QSize picture;
        double retina;
        QSize cell;
        QRect expected;
    };
    const Case cases[] = {
        {{200, 100}, 1, {200, 70}, {45, 7, 110, 55}},
        {{200, 100}, 2, {200, 70}, {60, 15, 80, 40}},
        {{0, 100}, 1, {200, 70}, {}},
        {{200, 100}, 1, {10, 10}, {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ProofSpreadCell::thumbnailRect(k.picture, k.retina, k.cell), k.expected) << k.retina;
}
