#include "gallery/GalleryUploadReport.h"
#include "gallery/GalleryUploadTarget.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using GalleryUploadTarget::check;

namespace {
struct Case {
    const char* service;
    QVariant tag;
    bool accepted;
    const char* messageOrTarget; // the message when refused, the target text when accepted
    bool beep = false;
    bool event = false;
};
} // namespace

TEST(GalleryUploadTargetTest, EachServiceAcceptsItsOwnPlacesOnly)
{
    const QJsonObject group{{"id", "77"}, {"title", "Weddings"}};
    const QJsonObject eventRow{{"id", 4312}, {"name", "Smith"}};
    const QJsonObject eventWithoutId{{"id", ""}, {"name", "Smith"}};
    const QVariant listing = QJsonArray{1, 2};
    const Case cases[] = {
        {"Zenfolio", QVariant(group), false, "You have a folder selected, but you need to select a gallery", true},
        {"Zenfolio", QString("Loading Galleries..."), false, "Please select a valid Gallery"},
        {"zenfolio", QString("HTTP://up.zenfolio.test/p1"), true, "HTTP://up.zenfolio.test/p1"},
        {"Zenfolio", listing, false, "Please select a valid Gallery"},
        {"PhotoShelter", QVariant(group), false, "Please select a valid Gallery"},
        {"PhotoShelter", QString("[]"), false, "Please select a valid Gallery"},
        {"PhotoShelter", QVariant(), false, "Please select a valid Gallery"},
        {"PhotoShelter", listing, false, "Unable to upload to selected item"},
        {"PHOTOSHELTER", QString("G0000abc"), true, "G0000abc"},
        {"ShootProof", QVariant(eventRow), true, "4312", false, true},
        {"ShootProof", QVariant(eventWithoutId), false, "Please select a valid Album or Gallery"},
        {"ShootProof", QString("[]"), false, "Please select a valid Album or Gallery"},
        {"ShootProof", QString("88,4312"), true, "88,4312"},
        {"ShootProof", listing, false, "Unable to upload to selected item"},
        {"SmugMug", QVariant(group), false, "Please select a valid gallery"},
        {"SmugMug", QString(), false, "Please select a valid Album"},
        {"SmugMug", listing, false, "Unable to upload to selected item"},
        {"SmugMug", QString("/api/v2/album/xY7"), true, "/api/v2/album/xY7"},
        {"Pixieset", QVariant(), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " " + c.tag.toString().toStdString());
        const auto result = check(QString::fromLatin1(c.service), c.tag);
        EXPECT_EQ(result.accepted, c.accepted);
        EXPECT_EQ(result.beep, c.beep);
        if (c.accepted) {
            EXPECT_EQ(result.target.text, QString::fromUtf8(c.messageOrTarget));
            EXPECT_EQ(result.target.event, c.event);
            EXPECT_TRUE(result.message.isEmpty());
        } else {
            EXPECT_EQ(result.message, QString::fromUtf8(c.messageOrTarget));
        }
    }
}

TEST(GalleryUploadReportTest, StatusLinesAndReport)
{
    EXPECT_EQ(GalleryUploadReport::starting("SmugMug"), "Starting upload to SmugMug");
    EXPECT_EQ(GalleryUploadReport::progress(3, 12, GalleryUploadReport::sentSuffix(40)),
              "Uploading 3 of 12 images  40% sent");
    EXPECT_EQ(GalleryUploadReport::progress(1, 12000, GalleryUploadReport::sentSuffix(-1)),
              "Uploading 1 of 12000 images  ");
    EXPECT_EQ(GalleryUploadReport::closing("PhotoShelter"), "Closing connection to PhotoShelter");
    EXPECT_EQ(GalleryUploadReport::report({}, 1, "SmugMug"), "All good, 1 spread uploaded to SmugMug");
    EXPECT_EQ(GalleryUploadReport::report({}, 0, "Zenfolio"), "All good, 0 spreads uploaded to Zenfolio");
    EXPECT_EQ(GalleryUploadReport::report({"first", "second"}, 12, "SmugMug"),
              "Some errors occurred:\nfirst\nsecond\n");
}

namespace {
GalleryUploadRun::Ending runEnding(qint64 spreads, const QList<int>& uploaded, bool stopped, bool unreachable)
{
    GalleryUploadRun::Ending e;
    e.spreads = spreads;
    e.uploaded = uploaded;
    e.stopped = stopped;
    e.unreachable = unreachable;
    return e;
}
} // namespace

TEST(GalleryUploadReportTest, SpreadNumbersJoinAndShortenRuns)
{
    const struct {
        QList<int> numbers;
        const char* text;
    } cases[] = {
        {{5}, "5"},
        {{5, 6}, "5 and 6"},
        {{2, 5, 6}, "2, 5 and 6"},
        {{4, 5, 6, 7, 8, 9}, "4 to 9"},
        {{1, 3, 4, 5, 9}, "1, 3 to 5 and 9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GalleryUploadReport::spreadNumbers(c.numbers), QString(c.text));
}

TEST(GalleryUploadReportTest, AStoppedRunSaysWhyHowManyWentUpAndWhichDidNot)
{
    const QString service = QStringLiteral("SmugMug");
    EXPECT_EQ(GalleryUploadReport::report({}, runEnding(6, {0, 1, 2, 3}, true, false), service),
              "The upload to SmugMug was cancelled: 4 of 6 spreads went up, spreads 5 and 6 did not.");
    EXPECT_EQ(GalleryUploadReport::report({}, runEnding(6, {0, 1, 2, 3, 4}, false, true), service),
              "SmugMug cannot be reached, so the upload stopped: 5 of 6 spreads went up, spread 6 did not.");
    EXPECT_EQ(GalleryUploadReport::report({}, runEnding(3, {}, false, true), service),
              "SmugMug cannot be reached, so the upload stopped: no spread went up.");
    // Earlier failures keep their lines; the stop line comes last.
    EXPECT_EQ(GalleryUploadReport::report({"Spread 2: SmugMug refused the upload: too big"},
                                          runEnding(4, {0}, false, true), service),
              "Some errors occurred:\nSpread 2: SmugMug refused the upload: too big\n"
              "SmugMug cannot be reached, so the upload stopped: 1 of 4 spreads went up, spreads 2 to 4 did not.");
    // A Cancel that came after the last spread went up changes nothing.
    EXPECT_EQ(GalleryUploadReport::report({}, runEnding(2, {0, 1}, true, false), service),
              "All good, 2 spreads uploaded to SmugMug");
}
