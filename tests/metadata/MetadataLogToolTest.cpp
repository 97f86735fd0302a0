// folvane-metadata-log as a developer runs it on what is not an image file:
// each refusal names what is there, never a missing file that exists.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString err;
};

ToolRun runTool(const QString& file)
{
    QProcess tool;
    tool.start(QStringLiteral(FOLVANE_METADATA_LOG_TOOL), {file});
    EXPECT_TRUE(tool.waitForFinished(20000)) << file.toStdString();
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError()).trimmed()};
}

} // namespace

TEST(MetadataLogTool, ARefusalNamesWhatIsThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("gone.jpg"));
    const QString dangling = dir.filePath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(missing, dangling));
    struct Case {
        QString file;
        QString said;
    } cases[] = {
        {missing, QStringLiteral("No such file: ") + missing},
        {dangling, QStringLiteral("A link to nothing: ") + dangling + QStringLiteral(" points to ") + missing
                       + QStringLiteral(", which does not exist")},
        {dir.path(), QStringLiteral("Not a file but a folder: ") + dir.path()},
        {QStringLiteral("/dev/zero"),
         QStringLiteral("Not a regular file (a device, pipe or socket), so it is not read as an image: /dev/zero")},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.file);
        EXPECT_EQ(run.exitCode, 1) << c.file.toStdString();
        EXPECT_EQ(run.err, c.said);
    }
}
