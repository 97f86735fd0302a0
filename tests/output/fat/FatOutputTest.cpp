// Outputs written onto a memory card's file system (FAT32 through FUSE, as
// a card or a stick mounted by a desktop is): a zeel's JPEG files and PDF
// and a gallery export's spreads, twice into one folder and killed on the
// way, are replaced whole, never cut, and leave nothing behind, as on the
// computer's own disk. The writes run in a program of their own
// (output_work_child), which a test kills as a photographer's crash would.
#include "PdfFacts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QHash>

#include <csignal>
#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

constexpr int kGenerousMs = 120000;
constexpr int kSpreads = 3;

// Why this machine cannot mount a FAT image without root rights; empty
// when it can. Only a missing FUSE is a reason to skip: the tools come with
// scripts/install-deps.
QString whyNoFuse()
{
    const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("/dev/fuse cannot be opened (%1): FUSE is not available here").arg(qt_error_string(errno));
    ::close(fd);
    return QString();
}

QString tool(const char* name)
{
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name), {"/usr/bin", "/usr/sbin", "/sbin", "/bin"});
    return found.isEmpty() ? QStandardPaths::findExecutable(QString::fromLatin1(name)) : found;
}

bool runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(kGenerousMs) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList everything(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class FatOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString why = whyNoFuse(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        for (const char* name : {"fusefat", "mkfs.vfat", "fusermount"})
            ASSERT_FALSE(tool(name).isEmpty()) << name << " is missing: run scripts/install-deps";
        image = dir.filePath("card.img");
        mountPoint = dir.filePath("card");
        ASSERT_TRUE(QDir().mkpath(mountPoint));
        {
            QFile card(image);
            ASSERT_TRUE(card.open(QIODevice::WriteOnly));
            ASSERT_TRUE(card.resize(qint64(256) << 20));
        }
        ASSERT_TRUE(runTool(tool("mkfs.vfat"), {"-F", "32", image}));
        mount();
        // The references, written on the computer's own disk.
        for (const char* mode : {"jpeg", "gallery"}) {
            const QString folder = dir.filePath(QStringLiteral("reference-") + mode);
            ASSERT_EQ(runChild(mode, folder), 0) << mode;
            for (const QString& name : everything(folder))
                reference[QString::fromLatin1(mode) + '/' + name] = bytesOf(QDir(folder).filePath(name));
        }
    }
    void TearDown() override
    {
        if (mounted)
            unmount();
    }

    void mount()
    {
        ASSERT_TRUE(runTool(tool("fusefat"), {"-o", "rw+", image, mountPoint}));
        struct statfs info {};
        mounted = ::statfs(QFile::encodeName(mountPoint).constData(), &info) == 0 && info.f_type == 0x65735546; // FUSE
        ASSERT_TRUE(mounted) << "the image was not mounted";
    }
    void unmount()
    {
        ASSERT_TRUE(runTool(tool("fusermount"), {"-u", mountPoint}));
        mounted = false;
    }

    QString programFolder() const { return dir.filePath("config/Folvane"); }

    // A whole run; the exit code (0: every output written).
    int runChild(const QString& mode, const QString& folder, QString* output = nullptr)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral(OUTPUT_WORK_CHILD), {mode, folder, programFolder(), QString::number(kSpreads)});
        EXPECT_TRUE(child.waitForFinished(kGenerousMs));
        if (output)
            *output = QString::fromUtf8(child.readAll());
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    }
    // A run killed once it has said `line` (kill -9, as a crash ends it).
    void killChildAfter(const QString& mode, const QString& folder, const QByteArray& line)
    {
        QProcess child;
        child.start(QStringLiteral(OUTPUT_WORK_CHILD), {mode, folder, programFolder(), QString::number(kSpreads)});
        ASSERT_TRUE(child.waitForStarted(kGenerousMs));
        QByteArray said;
        QElapsedTimer waited;
        waited.start();
        while (!said.contains(line + '\n') && child.state() == QProcess::Running && waited.elapsed() < kGenerousMs) {
            child.waitForReadyRead(1000);
            said += child.readAllStandardOutput();
        }
        ASSERT_TRUE(said.contains(line + '\n')) << said.toStdString();
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(kGenerousMs);
    }

    // What a zeel or export of the kind leaves in its folder, each file
    // whole: the JPEG files byte for byte as on the computer's disk, the PDF
    // holding every page's JPEG whole.
    void expectWhole(const QString& mode, const QString& folder, const std::string& when)
    {
        SCOPED_TRACE(mode.toStdString() + ", " + when);
        const QStringList found = everything(folder);
        if (mode == QLatin1String("pdf")) {
            ASSERT_EQ(found.join(" | ").toStdString(), "Card.pdf");
            QList<PdfPageFacts> pages;
            try {
                pages = PdfFacts::read(QDir(folder).filePath("Card.pdf"));
            } catch (...) {
                FAIL() << "the PDF cannot be read (" << QFileInfo(QDir(folder).filePath("Card.pdf")).size() << " bytes)";
            }
            ASSERT_EQ(pages.size(), kSpreads);
            for (int page = 0; page < kSpreads; ++page)
                EXPECT_EQ(pages[page].imageBytes, reference.value(QStringLiteral("jpeg/Card %1.jpg").arg(page + 1, 2, 10, QLatin1Char('0'))))
                    << "page " << page + 1;
            return;
        }
        QStringList expected;
        for (auto it = reference.cbegin(); it != reference.cend(); ++it)
            if (it.key().startsWith(mode + '/'))
                expected << it.key().mid(mode.size() + 1);
        expected.sort();
        ASSERT_EQ(found.join(" | ").toStdString(), expected.join(" | ").toStdString());
        for (const QString& name : expected)
            EXPECT_EQ(bytesOf(QDir(folder).filePath(name)), reference.value(mode + '/' + name)) << name.toStdString();
    }

    QTemporaryDir dir;
    QString image, mountPoint;
    bool mounted = false;
    QHash<QString, QByteArray> reference;
};

} // namespace

TEST_F(FatOutput, EachOutputWrittenTwiceIntoOneFolderIsReplacedWholeAndLeavesNothing)
{
    for (const QString mode : {"jpeg", "pdf", "gallery"}) {
        const QString folder = mountPoint + "/" + mode;
        for (int round = 1; round <= 2; ++round) {
            QString said;
            EXPECT_EQ(runChild(mode, folder, &said), 0) << mode.toStdString() << " " << round << ": " << said.toStdString();
            expectWhole(mode, folder, "run " + std::to_string(round));
        }
    }
    // As the card holds them once it is taken out and put back.
    unmount();
    mount();
    for (const QString mode : {"jpeg", "pdf", "gallery"})
        expectWhole(mode, mountPoint + "/" + mode, "on the card again");
}

TEST_F(FatOutput, RunsKilledOnTheWayLeaveWholeOutputsAndTheNextStartClearsTheirWork)
{
    for (const QString mode : {"jpeg", "pdf", "gallery"}) {
        const QString folder = mountPoint + "/" + mode;
        ASSERT_EQ(runChild(mode, folder), 0) << mode.toStdString();
        // Killed at the start, after each spread, and after the last, while
        // the PDF is finished and put in place.
        QList<QByteArray> points{"started 0"};
        for (int spread = 1; spread <= kSpreads; ++spread)
            points << "spread " + QByteArray::number(spread);
        for (const QByteArray& point : points) {
            killChildAfter(mode, folder, point);
            ASSERT_EQ(runChild("clear", programFolder()), 0);
            expectWhole(mode, folder, "killed after \"" + point.toStdString() + "\"");
        }
    }
    unmount();
    mount();
    for (const QString mode : {"jpeg", "pdf", "gallery"})
        expectWhole(mode, mountPoint + "/" + mode, "on the card again");
}
