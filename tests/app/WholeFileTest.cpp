// A file replaced only once the new one is whole: what it keeps of the file
// it replaces, where it writes, and what it leaves when it does not finish.
#include "app/StoreFileWrite.h"
#include "app/WholeFile.h"
#include "app/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList everythingIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

QString written(const QString& target, const QByteArray& bytes)
{
    WholeFile::Writer writer(target);
    if (const QString reason = writer.open(); !reason.isEmpty())
        return reason;
    writer.device().write(bytes);
    return writer.commit();
}

} // namespace

TEST(WholeFile, AReplacedFileKeepsItsPermissionsAndNothingIsWrittenThroughALink)
{
    QTemporaryDir dir;
    const QString print = dir.filePath("Wedding 01.jpg");
    ASSERT_EQ(written(print, "first"), QString());
    const mode_t masked = 0666 & ~[] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }();
    EXPECT_EQ(modeOf(print), masked) << "a new file: read and write for all, less the mask";

    ASSERT_EQ(::chmod(QFile::encodeName(print).constData(), 0640), 0);
    ASSERT_EQ(written(print, "second"), QString());
    EXPECT_EQ(bytesOf(print), "second");
    EXPECT_EQ(modeOf(print), mode_t(0640));

    // A link where the file goes is refused: the link and the file it
    // leads to stay as they were.
    const QString link = dir.filePath("latest.jpg");
    ASSERT_TRUE(QFile::link(print, link));
    EXPECT_EQ(written(link, "third"), WholeFile::linkInPlaceReason());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(print), "second");
    EXPECT_EQ(everythingIn(dir.path()), QStringList({"Wedding 01.jpg", "latest.jpg"}));
}

// A file that must not take the place of anything: every name already
// taken is refused and left as it is (a file or a link with EEXIST, a
// folder with EISDIR); a free one is written.
// One that is only work on the way to an output is recorded as such, by the
// finished file's size and last write, once it has its name.
TEST(WholeFile, ANewFileTakesOnlyAFreeName)
{
    QTemporaryDir dir;
    const QString taken = dir.filePath("IMG_0412-Fixed.JPG");
    {
        QFile file(taken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a person's");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder-Fixed.jpg"));
    ASSERT_TRUE(QFile::link(taken, dir.filePath("link-Fixed.jpg")));
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling-Fixed.jpg")));
    for (const char* name : {"IMG_0412-Fixed.JPG", "folder-Fixed.jpg", "link-Fixed.jpg", "dangling-Fixed.jpg"}) {
        WholeFile::Writer writer(dir.filePath(name), WholeFile::Place::New);
        EXPECT_FALSE(writer.open().isEmpty()) << name;
        EXPECT_EQ(writer.error(), QByteArray(name).startsWith("folder") ? EISDIR : EEXIST) << name;
    }
    EXPECT_EQ(bytesOf(taken), "a person's");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere")));

    // Taken between open and commit: refused then, and nothing is left.
    const QString late = dir.filePath("late.jpg");
    {
        WholeFile::Writer writer(late, WholeFile::Place::New);
        ASSERT_EQ(writer.open(), QString());
        writer.device().write("mine");
        QFile other(late);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("theirs");
        other.close();
        EXPECT_FALSE(writer.commit().isEmpty());
        EXPECT_EQ(writer.error(), EEXIST);
    }
    EXPECT_EQ(bytesOf(late), "theirs");

    const QString page = dir.filePath("Wedding 01pdf#Zeel#.jpg");
    WholeFile::Writer writer(page, WholeFile::Place::New);
    writer.recordAsWork();
    ASSERT_EQ(writer.open(), QString());
    writer.device().write("a page");
    ASSERT_EQ(writer.commit(), QString());
    EXPECT_EQ(bytesOf(page), "a page");
    EXPECT_TRUE(WorkFiles::outstanding().contains(page));
    EXPECT_TRUE(WorkFiles::remove(page));
    EXPECT_FALSE(QFileInfo::exists(page));
    EXPECT_EQ(everythingIn(dir.path()), QStringList({"IMG_0412-Fixed.JPG", "dangling-Fixed.jpg", "folder-Fixed.jpg",
                                                     "late.jpg", "link-Fixed.jpg"}));
}

// A copy into a held folder where the name was free takes it only while it
// is still free: a file put there while the copy is under way is kept. The
// copy made is told as the very file that stands under its name.
TEST(WholeFile, ACopyToAFreeNameKeepsAFileMadeThereMeanwhileAndTellsTheFileItMade)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("IMG_0001.jpg");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the photo");
    }
    QDir().mkpath(dir.filePath("export"));
    const HeldFolder folder(dir.filePath("export"));
    const QString target = dir.filePath("export/IMG_0001.jpg");
    std::optional<HeldFolder::Stamp> made;
    const QString refused = WholeFile::copy(source, folder, "IMG_0001.jpg", std::nullopt, [&] {
        if (!QFileInfo::exists(target)) {
            QFile other(target);
            other.open(QIODevice::WriteOnly);
            other.write("a person's");
        }
        return true;
    }, nullptr, &made);
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_EQ(bytesOf(target), "a person's");
    EXPECT_FALSE(made);

    ASSERT_TRUE(QFile::remove(target));
    ASSERT_EQ(WholeFile::copy(source, folder, "IMG_0001.jpg", std::nullopt, {}, nullptr, &made), QString());
    struct stat now {};
    ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &now), 0);
    EXPECT_EQ(made, HeldFolder::Stamp::of(now));
}

TEST(WholeFile, AWriteNotFinishedLeavesTheEarlierFileAndNothingElse)
{
    QTemporaryDir dir;
    const QString print = dir.filePath("Wedding 01.jpg");
    ASSERT_EQ(written(print, "earlier"), QString());
    {
        WholeFile::Writer writer(print);
        ASSERT_EQ(writer.open(), QString());
        writer.device().write("cut short");
        ASSERT_TRUE(static_cast<QFile&>(writer.device()).flush());
        for (const QString& name : everythingIn(dir.path()))
            if (name != "Wedding 01.jpg") {
                EXPECT_TRUE(StoreFileWrite::isTemporaryName(name)) << name.toStdString();
            }
    }
    EXPECT_EQ(bytesOf(print), "earlier");
    EXPECT_EQ(everythingIn(dir.path()), QStringList{"Wedding 01.jpg"});

    // Where the print should go stands a folder, or a file that may not be
    // written: refused before a byte is written.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Wedding 02.jpg"));
    EXPECT_EQ(written(dir.filePath("Wedding 02.jpg"), "x"), qt_error_string(EISDIR));
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(print).constData(), 0444), 0);
        EXPECT_EQ(written(print, "x"), qt_error_string(EACCES));
        EXPECT_EQ(bytesOf(print), "earlier");
    }
    EXPECT_EQ(everythingIn(dir.path()), QStringList({"Wedding 01.jpg", "Wedding 02.jpg"}));
}
