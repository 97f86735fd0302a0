// A file replaced only once the new one is whole: what it keeps of the file
// it replaces, where it writes, and what it leaves when it does not finish.
#include "app/StoreFileWrite.h"
#include "app/WholeFile.h"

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

TEST(WholeFile, AReplacedFileKeepsItsPermissionsAndALinkStaysALink)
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

    const QString link = dir.filePath("latest.jpg");
    ASSERT_TRUE(QFile::link(print, link));
    ASSERT_EQ(written(link, "third"), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(print), "third");
    EXPECT_EQ(everythingIn(dir.path()), QStringList({"Wedding 01.jpg", "latest.jpg"}));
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
            if (name != "Wedding 01.jpg")
                EXPECT_TRUE(StoreFileWrite::isTemporaryName(name)) << name.toStdString();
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
