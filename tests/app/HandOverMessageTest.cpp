#include "app/HandOverMessage.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/stat.h>

using HandOverMessage::Reader;
using State = HandOverMessage::Reader::State;

namespace {
QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The bytes an earlier version's QDataStream wrote for the list.
QByteArray streamed(const QStringList& files)
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << files;
    return message;
}
} // namespace

TEST(HandOverMessageTest, ReadsTheStreamedListWholeOrByteByByte)
{
    const QStringList files{"/albums/Smith Wedding.Folvane", "/albums/Grüße 密码.Folvane", ""};
    EXPECT_EQ(HandOverMessage::encode(files), streamed(files)); // same bytes as before, both ways

    Reader whole;
    EXPECT_EQ(whole.add(streamed(files)), State::Complete);
    EXPECT_EQ(whole.files(), files);

    Reader pieces;
    const QByteArray message = streamed(files);
    for (qsizetype i = 0; i + 1 < message.size(); ++i)
        ASSERT_EQ(pieces.add(message.mid(i, 1)), State::NeedMore) << i;
    EXPECT_EQ(pieces.add(message.right(1)), State::Complete);
    EXPECT_EQ(pieces.files(), files);
    EXPECT_EQ(pieces.add("more"), State::Complete); // later bytes change nothing
}

TEST(HandOverMessageTest, HostileHeadersAreRefusedBeforeAnythingIsReserved)
{
    const QByteArray oneName = be32(1);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"four bytes 0xFF (a count of four thousand million)", QByteArray(4, '\xff')},
        {"one name more than allowed", be32(HandOverMessage::kMaxFiles + 1)},
        {"a name longer than any path", oneName + be32(2 * HandOverMessage::kMaxPathChars + 2)},
        {"a name of two thousand million characters", oneName + be32(0x7FFFFFFE)},
        {"an odd byte length", oneName + be32(7)},
    };
    for (const auto& c : cases) {
        Reader reader;
        EXPECT_EQ(reader.add(c.bytes), State::Invalid) << c.what;
        EXPECT_TRUE(reader.files().isEmpty()) << c.what;
        EXPECT_EQ(reader.add(streamed({"/a.Folvane"})), State::Invalid) << c.what;
    }

    // The most the limits allow is still read.
    const QStringList most(HandOverMessage::kMaxFiles, "/" + QString(HandOverMessage::kMaxPathChars - 1, 'a'));
    Reader reader;
    EXPECT_EQ(reader.add(streamed(most)), State::Complete);
    EXPECT_EQ(reader.files().size(), HandOverMessage::kMaxFiles);
    EXPECT_EQ(streamed(most).size(), HandOverMessage::kMaxBytes);
}

TEST(HandOverMessageTest, OnlyAbsolutePathsOfExistingProjectFilesAreAccepted)
{
    QTemporaryDir dir;
    const QString album = dir.filePath("Smith.Folvane");
    QFile(album).open(QIODevice::WriteOnly);
    QFile(dir.filePath("lower.folvane")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("photo.jpg")).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("Folder.Folvane");
    QFile::link("/dev/zero", dir.filePath("zero.Folvane"));
    QFile::link(album, dir.filePath("link.Folvane"));
    ASSERT_EQ(::mkfifo(dir.filePath("pipe.Folvane").toLocal8Bit().constData(), 0600), 0);

    const struct {
        QString path;
        bool accepted;
    } cases[] = {
        {album, true},
        {dir.filePath("lower.folvane"), true},
        {dir.filePath("link.Folvane"), true}, // a link to a project file
        {"Smith.Folvane", false},              // relative
        {dir.filePath("missing.Folvane"), false},
        {dir.filePath("photo.jpg"), false},
        {dir.filePath("Folder.Folvane"), false},
        {dir.filePath("zero.Folvane"), false}, // a link to a device
        {dir.filePath("pipe.Folvane"), false}, // opening it would wait for a writer
        {"/dev/zero", false},
        {album + QChar(0) + ".Folvane", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandOverMessage::isAcceptableFile(c.path), c.accepted) << c.path.toStdString();
}
