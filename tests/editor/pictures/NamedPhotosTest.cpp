// Every box that names photos names the first ten of many and how many more
// there are: a box naming thousands of photos (a group's files saved over,
// a folder of damaged files dropped) lays out a few lines, not thousands.
#include "app/PhotoFault.h"
#include "editor/drops/DroppedPhotos.h"
#include "editor/pictures/PhotosGone.h"
#include "editor/pictures/PhotosOffTheirCells.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kPhotos = 2000;

QStringList photoPaths()
{
    QStringList paths;
    for (int i = 0; i < kPhotos; ++i)
        paths << QStringLiteral("/shoot/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
    return paths;
}

QList<PhotosGone::GonePhoto> gone(const QStringList& paths, PhotoFault fault)
{
    QList<PhotosGone::GonePhoto> photos;
    for (const QString& path : paths)
        photos.append({path, true, true, false, fault});
    return photos;
}

QList<DroppedPhotos::Refusal> refused(const QStringList& paths)
{
    QList<DroppedPhotos::Refusal> refusals;
    for (const QString& path : paths)
        refusals.append({path, QStringLiteral("not a JPEG file")});
    return refusals;
}

TEST(NamedPhotos, ABoxNamingThousandsOfPhotosNamesTheFirstTenAndHowManyMore)
{
    const QStringList paths = photoPaths();
    const std::pair<const char*, std::function<QString()>> boxes[] = {
        {"photos saved over since the album opened", [&] { return PhotosOffTheirCells::savedOverNotice(paths); }},
        {"photos that no longer stand as their places were made",
         [&] { return PhotosOffTheirCells::notice(paths); }},
        {"photos whose shapes the album does not tell", [&] { return PhotosOffTheirCells::sharedShapeNotice(paths); }},
        {"photos not found", [&] { return PhotosGone::notice(gone(paths, PhotoFault::Missing)); }},
        {"photos that give no picture", [&] { return PhotosGone::notice(gone(paths, PhotoFault::NoPicture)); }},
        {"photos a drop did not add", [&] { return DroppedPhotos::notAddedText(refused(paths), kPhotos + 1); }},
        {"what the strip's import said of a drop's photos",
         [&] {
             QList<DroppedPhotos::StripNote> notes;
             for (const QString& path : paths)
                 notes.append({path, path + QStringLiteral(" was taken in, but its picture is damaged.")});
             return DroppedPhotos::withStripNotes(QString(), {}, notes);
         }},
    };
    for (const auto& [name, text] : boxes) {
        SCOPED_TRACE(name);
        const QStringList lines = text().split(QLatin1Char('\n'));
        EXPECT_LE(lines.size(), 16) << "a line for each photo";
        for (int i = 0; i < kPhotos; ++i) {
            const auto naming = std::count_if(lines.cbegin(), lines.cend(),
                                              [&](const QString& line) { return line.startsWith(paths.at(i)); });
            ASSERT_EQ(naming, i < 10 ? 1 : 0) << paths.at(i).toStdString();
        }
        EXPECT_EQ(lines.count(QStringLiteral("and 1990 more")), 1);
    }
}

} // namespace
