#include "editor/strip/ExifCaptureDate.h"
#include "editor/strip/StripOrder.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {
WQCellRef cell(const QString& name, std::optional<QDateTime> date = std::nullopt)
{
    WQCellRef c = WQCell::create();
    c->fileName = name;
    c->filePath = QStringLiteral("/photos/") + name;
    c->dateCreated = date;
    return c;
}

QStringList names(const QList<WQCellRef>& cells)
{
    QStringList list;
    for (const WQCellRef& c : cells)
        list << c->fileName;
    return list;
}
} // namespace

TEST(StripOrder, FileNameKeyPadsEveryRunOfDigitsToTenPlaces)
{
    EXPECT_EQ(StripOrder::fileNameKey(QStringLiteral("IMG_9.jpg")), QStringLiteral("IMG_0000000009.jpg"));
    EXPECT_EQ(StripOrder::fileNameKey(QStringLiteral("a1b22")), QStringLiteral("a0000000001b0000000022"));
    EXPECT_EQ(StripOrder::fileNameKey(QStringLiteral("x12345678901")), QStringLiteral("x12345678901"));
    EXPECT_EQ(StripOrder::fileNameKey(QString()), QString());
}

TEST(StripOrder, ByFileNameIsNumericAwareAndDescendingIsTheReverse)
{
    QList<WQCellRef> cells{cell("IMG_10.jpg"), cell("img_2.jpg"), cell("IMG_9.jpg"), cell("A.jpg")};
    StripOrder::byFileName(cells, true);
    EXPECT_EQ(names(cells), (QStringList{"A.jpg", "img_2.jpg", "IMG_9.jpg", "IMG_10.jpg"}));
    StripOrder::byFileName(cells, false);
    EXPECT_EQ(names(cells), (QStringList{"IMG_10.jpg", "IMG_9.jpg", "img_2.jpg", "A.jpg"}));
}

TEST(StripOrder, ByDatePutsUndatedCellsFirstWhenAscending)
{
    const QDateTime early(QDate(2024, 5, 1), QTime(9, 0));
    const QDateTime late(QDate(2024, 5, 1), QTime(17, 30));
    QList<WQCellRef> cells{cell("late", late), cell("none"), cell("early", early)};
    StripOrder::byDate(cells, true);
    EXPECT_EQ(names(cells), (QStringList{"none", "early", "late"}));
    StripOrder::byDate(cells, false);
    EXPECT_EQ(names(cells), (QStringList{"late", "early", "none"}));
}

namespace {
// An EXIF block, big-endian: IFD0 with DateTime and a pointer to an EXIF
// directory holding DateTimeOriginal (each when given).
QByteArray exifBlock(const char* dateTime, const char* original)
{
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8);
    auto u16 = [&tiff](int v) { char b[2]; qToBigEndian<quint16>(quint16(v), b); tiff.append(b, 2); };
    auto u32 = [&tiff](quint32 v) { char b[4]; qToBigEndian<quint32>(v, b); tiff.append(b, 4); };
    const int entries = (dateTime ? 1 : 0) + (original ? 1 : 0);
    const quint32 ifd0End = 8 + 2 + entries * 12 + 4;
    const quint32 exifDir = ifd0End;
    const quint32 exifDirEnd = exifDir + 2 + 12 + 4;
    const quint32 dateAt = exifDirEnd, originalAt = exifDirEnd + 20;
    u16(entries);
    if (dateTime) { u16(0x0132); u16(2); u32(20); u32(dateAt); }
    if (original) { u16(0x8769); u16(4); u32(1); u32(exifDir); }
    u32(0);
    u16(1); u16(0x9003); u16(2); u32(20); u32(originalAt); u32(0);
    const auto text = [](const char* s) { return QByteArray(s ? s : "").leftJustified(20, '\0', true); };
    tiff.append(text(dateTime)).append(text(original));
    return QByteArray("Exif\0\0", 6) + tiff;
}
} // namespace

TEST(ExifCaptureDate, OriginalDateWinsOverTheImageDateAndBrokenBlocksGiveNothing)
{
    const auto both = ExifCaptureDate::fromExifBlock(exifBlock("2020:01:02 03:04:05", "2019:12:31 23:59:58"));
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(*both, QDateTime(QDate(2019, 12, 31), QTime(23, 59, 58)));
    const auto imageOnly = ExifCaptureDate::fromExifBlock(exifBlock("2020:01:02 03:04:05", nullptr));
    ASSERT_TRUE(imageOnly.has_value());
    EXPECT_EQ(*imageOnly, QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    EXPECT_TRUE(ExifCaptureDate::hasTiffDirectory(exifBlock("2020:01:02 03:04:05", nullptr)));

    QByteArray cut = exifBlock("2020:01:02 03:04:05", "2019:12:31 23:59:58");
    cut.truncate(20);
    EXPECT_FALSE(ExifCaptureDate::fromExifBlock(cut).has_value());
    EXPECT_FALSE(ExifCaptureDate::hasTiffDirectory(QByteArray("Exif\0\0XX", 8)));
    EXPECT_FALSE(ExifCaptureDate::fromExifBlock(QByteArray()).has_value());
}
