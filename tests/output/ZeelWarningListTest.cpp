// The list a zeel run ends with: the photos not found first and once, the
// run's own lines next, the photos without a colour profile in one line.
#include "model/ProfileWarning.h"
#include "output/ZeelWarningList.h"

#include <gtest/gtest.h>

TEST(ZeelWarningList, MissingPhotosComeFirstAndTheProfilelessPhotosAreSaidOnce)
{
    const QString noProfileA = ProfileWarning::line("a.jpg", "1");
    const QString run = QStringLiteral("Zeel Error! : We could not fully process Spread 2.");
    const QString damaged = QStringLiteral("Error: c.jpg cannot be read. It may be damaged or not a JPEG file.");
    struct Case {
        const char* what;
        QStringList loader;
        QStringList expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one photo without a profile keeps its own line", {noProfileA}, {run, noProfileA}},
        {"missing photos first, each once; the profile lines in one, where the first came",
         {noProfileA, "File not found: /shoot/b.jpg", ProfileWarning::line("on Spread 4.jpg", "2"), damaged,
          ProfileWarning::line("a.jpg", "3"), "File not found: /shoot/b.jpg", "File not found: /shoot/d.jpg"},
         {"File not found: /shoot/b.jpg", "File not found: /shoot/d.jpg", run,
          "Color Profile warning : 2 photos are missing a color profile (a.jpg, on Spread 4.jpg).  We will assume "
          "they are sRGB.",
          damaged}},
        {"one photo on two spreads",
         {ProfileWarning::line("a.jpg", "1"), ProfileWarning::line("a.jpg", "2")},
         {run, "Color Profile warning : 1 photo is missing a color profile (a.jpg).  We will assume it is sRGB."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ZeelWarningList::ending(c.loader.isEmpty() ? QStringList() : QStringList{run}, c.loader),
                  c.expected);
    }
    EXPECT_EQ(ProfileWarning::photoOf(ProfileWarning::line("on Spread 4.jpg", "12")), "on Spread 4.jpg");
    EXPECT_TRUE(ProfileWarning::photoOf(damaged).isEmpty());
}
