// Work begun on an album knows that album again only as the very album it
// began on: another made in the memory of one closed is another album.
#include "support/AlbumInItsPlace.h"

#include "model/FolvaneProject.h"
#include "model/SameAlbum.h"

#include <gtest/gtest.h>

#include <memory>

TEST(SameAlbum, OnlyTheVeryAlbumItWasTakenOfIsIt)
{
    auto album = std::make_unique<FolvaneProject>();
    FolvaneProject* const place = album.get();
    const SameAlbum first(place);
    EXPECT_TRUE(first.is(place));
    EXPECT_EQ(first.in(place), place);

    // Closed, and another album opened where it lay.
    FolvaneProject& next = anotherAlbumInItsPlace(*album);
    ASSERT_EQ(&next, place);
    EXPECT_FALSE(first.is(place));
    EXPECT_EQ(first.in(place), nullptr);
    EXPECT_TRUE(SameAlbum(&next).is(place));

    // No album is none, and none is any.
    EXPECT_FALSE(SameAlbum().is(place));
    EXPECT_FALSE(SameAlbum(nullptr).is(nullptr));
    EXPECT_FALSE(first.is(nullptr));
}
