// folvane-new-album as a user runs it: what it writes, what it refuses and
// its exit codes.
#include "NewAlbum.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(FOLVANE_NEW_ALBUM_TOOL), arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    return {tool.exitCode(), QString::fromLocal8Bit(tool.readAllStandardOutput()),
            QString::fromLocal8Bit(tool.readAllStandardError())};
}

TEST(NewAlbumTool, WritesAnAlbumAndSamplePhotosThatOpen)
{
    TempHome home;
    const QString file = home.path() + QStringLiteral("/Albums/Beach.Folvane");
    const QString photos = home.path() + QStringLiteral("/Beach photos");
    const ToolRun run = runTool({file, "--size", "1800x600", "--dpi", "150", "--spreads", "3", "--photos", photos, "4"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const FolvaneProject album(file, true);
    EXPECT_TRUE(album.lastReadError.isEmpty()) << album.lastReadError.toStdString();
    EXPECT_EQ(album.Name, QStringLiteral("Beach"));
    EXPECT_EQ(album.Width(), 1800);
    EXPECT_EQ(album.Height(), 600);
    EXPECT_EQ(album.DPI, 150);
    ASSERT_EQ(album.Spreads.size(), 3);
    for (const auto& spread : album.Spreads)
        EXPECT_TRUE(spread->ZeelGroups.isEmpty());

    const QStringList files = QDir(photos).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 4);
    QList<double> ratios;
    for (const QString& name : files) {
        QImageReader reader(QDir(photos).filePath(name));
        EXPECT_EQ(reader.format(), "jpeg");
        const QSize size = reader.size();
        ASSERT_TRUE(size.isValid()) << name.toStdString();
        if (!ratios.contains(double(size.width()) / size.height()))
            ratios << double(size.width()) / size.height();
    }
    EXPECT_EQ(ratios.size(), 4) << "landscape, portrait, square and panorama";
}

TEST(NewAlbumTool, NeverReplacesAnExistingProject)
{
    TempHome home;
    const QString file = home.path() + QStringLiteral("/Kept.Folvane");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("the photographer's own work");
    }
    const ToolRun run = runTool({file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("exists already"))) << run.err.toStdString();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("the photographer's own work"));
}

TEST(NewAlbumTool, BadArgumentsGiveTheUsageAndWriteNothing)
{
    TempHome home;
    const QString file = home.path() + QStringLiteral("/Never.Folvane");
    const QList<QStringList> cases = {
        {},
        {file, "--size", "7200"},
        {file, "--size", "0x3600"},
        {file, "--dpi", "abc"},
        {file, "--spreads", "0"},
        {file, "--photos", home.path()},
        {file, "--colour", "red"},
        {file, file},
    };
    for (const QStringList& arguments : cases) {
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Usage: folvane-new-album"))) << arguments.join(' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(file));

    // A name without the extension gets it.
    QString error;
    const auto request = NewAlbum::parseArguments({home.path() + QStringLiteral("/Plain")}, error);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->projectFile, home.path() + QStringLiteral("/Plain.Folvane"));
    EXPECT_EQ(request->spreadSize, QSize(7200, 3600));
    EXPECT_EQ(request->dpi, 300);
    EXPECT_EQ(request->spreads, 10);
}

} // namespace
