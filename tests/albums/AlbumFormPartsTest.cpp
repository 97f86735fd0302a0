// The question both album forms ask before a resize, with and without the
// note on the album's spreads.
#include "albums/AlbumFormParts.h"

#include <gtest/gtest.h>

TEST(AlbumFormParts, ResizeQuestionPutsTheSpreadsNoteBetweenTheWarningAndTheQuestion)
{
    const QString warning = "Changing album sizes is a oneway process. Your design will need to be revised for "
                            "the new album size.";
    const QString question = "Are you sure you want to continue?";
    struct Case {
        QString note;
        QString asked;
    } cases[] = {
        {QString(), warning + "\n\n" + question},
        {"Also, 6 spreads become 20.", warning + "\nAlso, 6 spreads become 20.\n\n" + question},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note.toStdString());
        EXPECT_EQ(AlbumFormParts::resizeQuestion(c.note), c.asked);
    }
}
