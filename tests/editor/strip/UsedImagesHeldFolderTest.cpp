// Export Used Images removes and replaces only the file it checked: the
// export folder swapped for a link after an earlier copy was proven the
// album's (and before it went) leads the run nowhere, as every step is
// taken within the folder as the run opened it.
#include "UsedImagesExportFixture.h"

#include "editor/strip/UsedImagesEarlier.h"

#include <QHash>

#include <atomic>
#include <optional>

namespace {
struct AfterProven {
    explicit AfterProven(UsedImagesEarlier::CheckedHook hook) { UsedImagesEarlier::setAfterProven(std::move(hook)); }
    ~AfterProven() { UsedImagesEarlier::setAfterProven({}); }
};

std::optional<UsedImagesRecord::Node> nodeOf(const QString& path)
{
    return UsedImagesRecord::identifyFollowing(path);
}
} // namespace

// The link leads to a person's folder holding files of the copies' names,
// or to the album's own photos: after the run each of them is the very file
// it was, and the copy checked went (or was replaced) in the folder the run
// had opened, now under its new name.
TEST_F(UsedImagesExportTest, AFolderSwappedForALinkAfterTheCheckIsNeverReached)
{
    const QString photos = dir.filePath("photos");
    const QString persons = dir.filePath("Someone's");
    QDir().mkpath(persons);
    const QString moved = exportFolder + " (moved)";
    struct Case {
        const char* what;
        QString linkTo;
        bool removing; // else the copy of a retouched photo is replaced
    };
    for (const Case& test : {Case{"removal, a link to a person's folder", persons, true},
                             Case{"replacement, a link to a person's folder", persons, false},
                             Case{"removal, a link to the photos", photos, true},
                             Case{"replacement, a link to the photos", photos, false}}) {
        SCOPED_TRACE(test.what);
        if (QFileInfo(exportFolder).isSymLink())
            ASSERT_TRUE(QFile::remove(exportFolder));
        QDir(exportFolder).removeRecursively();
        QDir(moved).removeRecursively();
        QFile::remove(UsedImagesRecord::recordFile());
        write(persons + "/a.jpg", "someone's a.jpg");
        write(persons + "/b.jpg", "someone's b.jpg");
        const QString a = makeJpeg("a.jpg", Qt::red, photos), b = makeJpeg("b.jpg", Qt::blue, photos);
        album->Spreads.clear();
        placeOnSpread({a, b});
        exportUsed();
        ASSERT_EQ(exported(), (QStringList{"a.jpg", "b.jpg"}));

        album->Spreads.clear();
        if (test.removing) {
            placeOnSpread({a});
        } else {
            makeJpeg("a.jpg", Qt::green, photos);
            placeOnSpread({a, b});
        }
        const QHash<QString, std::optional<UsedImagesRecord::Node>> before{
            {"a", nodeOf(a)}, {"b", nodeOf(b)}, {"someone's a", nodeOf(persons + "/a.jpg")},
            {"someone's b", nodeOf(persons + "/b.jpg")}};
        const QByteArray photoA = bytesOf(a), photoB = bytesOf(b);
        std::atomic<int> swaps{0};
        {
            const AfterProven swap([&](const QString&) {
                if (swaps++ == 0 && QFile::rename(exportFolder, moved))
                    QFile::link(test.linkTo, exportFolder);
            });
            exportUsed();
        }
        ASSERT_GE(swaps.load(), 1);
        ASSERT_TRUE(QFileInfo(exportFolder).isSymLink());

        EXPECT_EQ(bytesOf(persons + "/a.jpg"), "someone's a.jpg");
        EXPECT_EQ(bytesOf(persons + "/b.jpg"), "someone's b.jpg");
        EXPECT_EQ(bytesOf(a), photoA);
        EXPECT_EQ(bytesOf(b), photoB);
        EXPECT_EQ(nodeOf(a), before.value("a")) << "the photo is the very file it was";
        EXPECT_EQ(nodeOf(b), before.value("b"));
        EXPECT_EQ(nodeOf(persons + "/a.jpg"), before.value("someone's a"));
        EXPECT_EQ(nodeOf(persons + "/b.jpg"), before.value("someone's b"));
        if (test.removing) {
            EXPECT_EQ(QDir(moved).entryList(QDir::Files, QDir::Name), QStringList{"a.jpg"});
        } else {
            EXPECT_EQ(QDir(moved).entryList(QDir::Files, QDir::Name), (QStringList{"a.jpg", "b.jpg"}));
            EXPECT_EQ(bytesOf(moved + "/a.jpg"), photoA) << "the checked copy was replaced where it was";
        }
    }
    QFile::remove(exportFolder);
}
