// The web page of a tree row per service, and the addresses refused: a
// reply's address off the service's host, a nickname that is no host name.
#include "gallery/GalleryWebAddress.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
const GalleryWebAddress::Hosts kHosts{"smugmug.test", "shootproof.test", "www.photoshelter.test",
                                      "www.zenfolio.test:8443"};

QVariant object(std::initializer_list<std::pair<QString, QJsonValue>> members)
{
    QJsonObject o;
    for (const auto& [k, v] : members)
        o.insert(k, v);
    return QVariant(o);
}

struct Case {
    const char* what;
    QString service;
    QString username;
    QVariant row;
    QVariant folder;
    QString expected;
};

class GalleryWebAddressTest : public ::testing::TestWithParam<Case> {};

TEST_P(GalleryWebAddressTest, AddressOfTheRow)
{
    const Case& c = GetParam();
    EXPECT_EQ(GalleryWebAddress::forRow(c.service, c.username, c.row, c.folder, kHosts), c.expected) << c.what;
}

const QVariant none;
const QVariant text = QVariant(QStringLiteral("G1"));

INSTANTIATE_TEST_SUITE_P(
    Services, GalleryWebAddressTest,
    ::testing::Values(
        // SmugMug
        Case{"album in a folder", "SmugMug", "pat", text, object({{"WebUri", "https://pat.smugmug.test/Weddings"}}),
             "https://pat.smugmug.test/Weddings"},
        Case{"top-level album: organiser, spaces removed", "smugmug", "Pat Studio", text, none,
             "https://PatStudio.smugmug.test/organize/"},
        Case{"hostile nickname", "SmugMug", "evil.test/x?", text, none, ""},
        Case{"nickname with an at sign", "SmugMug", "me@evil", text, none, ""},
        Case{"empty nickname", "SmugMug", "", text, none, ""},
        Case{"folder without WebUri takes its folder's", "SmugMug", "pat", object({{"WebUri", ""}}),
             object({{"WebUri", "https://pat.smugmug.test/Top"}}), "https://pat.smugmug.test/Top"},
        Case{"top-level folder without WebUri", "SmugMug", "pat", object({{"WebUri", ""}}), none, ""},
        Case{"WebUri on a foreign host", "SmugMug", "pat", object({{"WebUri", "https://smugmug.test.evil.test/x"}}),
             none, ""},
        Case{"WebUri over http", "SmugMug", "pat", object({{"WebUri", "http://pat.smugmug.test/x"}}), none, ""},
        Case{"WebUri with user information", "SmugMug", "pat",
             object({{"WebUri", "https://smugmug.test@evil.test/x"}}), none, ""},
        // ShootProof
        Case{"album opens its event", "ShootProof", "", QVariant(QStringLiteral("A3,E7")),
             object({{"view_url", "https://studio.shootproof.test/gallery/7"}}),
             "https://studio.shootproof.test/gallery/7"},
        Case{"event without view_url", "ShootProof", "", object({{"id", "7"}}), none, ""},
        Case{"view_url elsewhere", "ShootProof", "", object({{"view_url", "https://phish.test/7"}}), none, ""},
        Case{"view_url is []", "ShootProof", "", object({{"view_url", "[]"}}), none, ""},
        // PhotoShelter
        Case{"gallery at the top: organiser root", "PhotoShelter", "", text, none,
             "https://www.photoshelter.test/mem/images/index#"},
        Case{"status row: organiser root", "PhotoShelter", "", none, none,
             "https://www.photoshelter.test/mem/images/index#"},
        Case{"collection", "PhotoShelter", "", object({{"collection_id", "C12"}}), none,
             "https://www.photoshelter.test/mem/images/index#/C12"},
        Case{"gallery in a collection", "PhotoShelter", "", text, object({{"collection_id", 44}}),
             "https://www.photoshelter.test/mem/images/index#/44"},
        Case{"collection without id", "PhotoShelter", "", object({{"collection_id", ""}}), none, ""},
        // Zenfolio
        Case{"group", "Zenfolio", "", object({{"PageUrl", "https://pat.zenfolio.test/f123"}, {"Owner", "pat"}}),
             none, "https://www.zenfolio.test:8443/pat/e/f123"},
        Case{"photo set opens its group", "Zenfolio", "", QVariant(QStringLiteral("https://up.test/p1")),
             object({{"PageUrl", "https://pat.zenfolio.test/f9"}, {"Owner", "pat"}}),
             "https://www.zenfolio.test:8443/pat/e/f9"},
        Case{"PageUrl in two pieces", "Zenfolio", "", object({{"PageUrl", "pat/f1"}, {"Owner", "pat"}}), none, ""},
        Case{"PageUrl ending in a slash", "Zenfolio", "", object({{"PageUrl", "https://a/b/"}, {"Owner", "pat"}}),
             none, "https://www.zenfolio.test:8443/pat/e/"},
        Case{"no Owner", "Zenfolio", "", object({{"PageUrl", "https://a/b/c"}}), none,
             "https://www.zenfolio.test:8443//e/c"},
        Case{"Owner cannot move the host", "Zenfolio", "",
             object({{"PageUrl", "https://a/b/c"}, {"Owner", "@evil.test"}}), none,
             "https://www.zenfolio.test:8443/%40evil.test/e/c"},
        Case{"photo set without group", "Zenfolio", "", QVariant(QStringLiteral("https://up.test/p1")), none, ""},
        // Others
        Case{"another service", "Pixieset", "pat", object({{"WebUri", "https://pat.smugmug.test/x"}}), none, ""}));

TEST(GalleryWebAddress, OnHostNeedsHttpsOnTheHostOrUnderIt)
{
    EXPECT_TRUE(GalleryWebAddress::onHost("https://a.smugmug.test/x", "smugmug.test"));
    EXPECT_TRUE(GalleryWebAddress::onHost("https://127.0.0.1:4443/p", "127.0.0.1:4443"));
    EXPECT_FALSE(GalleryWebAddress::onHost("https://127.0.0.1:4444/p", "127.0.0.1:4443"));
    EXPECT_FALSE(GalleryWebAddress::onHost("https://evilsmugmug.test/x", "smugmug.test"));
    EXPECT_FALSE(GalleryWebAddress::onHost("javascript:alert(1)", "smugmug.test"));
    EXPECT_FALSE(GalleryWebAddress::onHost("https://a.smugmug.test/x", ""));
}
} // namespace
