// What a start removes: the files a zeel or a file-only gallery export the
// program could not end (it was killed) left, wherever they lie, and none of
// a person's files named like them; and two programs with configurations of
// their own, zeeling into one Desktop, take nothing of each other's work.
// The killed program is a real process: this test binary started again in
// one of its child modes below.
#include "support/Patience.h"
#include "ShellFixture.h"

#include "app/SettingsSource.h"
#include "app/WholeFile.h"
#include "output/ZeelAlbum.h"
#include "output/ZeelRun.h"
#include "support/NoUnnamedFiles.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kNoFilter = 77;
const char* const kChild = "FOLVANE_TEST_START_CHILD";

// A small album of flat spreads.
class FlatAlbum : public ZeelAlbum {
public:
    explicit FlatAlbum(int spreads) : m_spreads(spreads) {}
    int spreadCount() const override { return m_spreads; }
    void prepareForZeel(int, QStringList&) override {}
    QImage renderSpread(int index, int width, int height) override
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv((index * 60) % 360, 200, 200));
        return picture;
    }
    void restoreForRuntime(int) override {}

private:
    int m_spreads;
};

ZeelJob weddingJob(const QString& desktop, bool pdf)
{
    ZeelJob job;
    job.storedMode = QStringLiteral("spreads");
    job.pdf = pdf;
    job.safeName = QStringLiteral("Wedding");
    job.zeelFolder = desktop + QStringLiteral("/Wedding Zeeled!");
    job.desktopZeelFolder = job.zeelFolder;
    job.dpi = 300;
    job.width = 3000;
    job.height = 1200;
    return job;
}

// Points this process at the home and configuration folder it was given,
// as the program started by that user would see them.
void pointAtGivenHome()
{
    const QByteArray home = qgetenv("FOLVANE_TEST_HOME");
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", qgetenv("FOLVANE_TEST_CONFIG"));
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    qputenv("XDG_DESKTOP_DIR", home + "/Desktop");
    qputenv("XDG_RUNTIME_DIR", home + "/runtime");
    SettingsSource::instance().reload();
}

// The child modes: the program started and then zeeling ("zeel": PDF and
// JPEG files in turn, until killed; "runs": that many PDF zeels, each after
// a start of its own, the exit code the number that failed) or exporting a
// spread into "Gallery Files" across disks ("gallery", until killed).
[[noreturn]] void runAsChild(App& app)
{
    const QString mode = qEnvironmentVariable(kChild);
    if (qEnvironmentVariable("FOLVANE_TEST_NO_UNNAMED") == "1" && !NoUnnamedFiles::forThisProcess())
        std::_Exit(kNoFilter);
    pointAtGivenHome();
    const QString desktop = qEnvironmentVariable("FOLVANE_TEST_HOME") + "/Desktop";
    int failed = 0;
    if (mode == "gallery") {
        app.Event_Open();
        const QString spread = qEnvironmentVariable("FOLVANE_TEST_HOME") + "/exported.jpg";
        const QString target = desktop + "/Wedding Zeeled!/Gallery Files/Spread 01.jpg";
        for (;;)
            WholeFile::copy(spread, target);
    }
    const int runs = qEnvironmentVariableIntValue("FOLVANE_TEST_RUNS");
    for (int n = 0; runs == 0 || n < runs; ++n) {
        app.Event_Open();
        FlatAlbum album(4);
        ZeelProgress progress;
        ZeelRun(weddingJob(desktop, runs > 0 || n % 2 == 1), album, progress).processList();
        if (progress.outcome() != ZeelProgress::Outcome::Finished) {
            ++failed;
            std::printf("%s\n", progress.allWarnings().join(" / ").toUtf8().constData());
        }
    }
    std::fflush(nullptr);
    std::_Exit(failed);
}

QProcess* startChild(const QString& test, const QString& mode, const QString& home, const QString& config,
                     bool noUnnamed, int runs = 0)
{
    auto* child = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChild, mode);
    environment.insert("FOLVANE_TEST_HOME", home);
    environment.insert("FOLVANE_TEST_CONFIG", config);
    environment.insert("FOLVANE_TEST_NO_UNNAMED", noUnnamed ? "1" : "0");
    environment.insert("FOLVANE_TEST_RUNS", QString::number(runs));
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(QFileInfo("/proc/self/exe").canonicalFilePath(), {"--gtest_filter=ShellTest." + test});
    return child;
}

void writeAged(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

} // namespace

// A person's files named like the program's work files, in its zeel folder,
// its "Gallery Files" and folders the person named "... Zeeled!", stay
// through starts, zeels, PDF zeels and kills; what the killed zeel and the
// killed export left goes at the next start, "Gallery Files" included.
TEST_F(ShellTest, WhatAKilledZeelOrExportLeftGoesAtTheNextStartAndAPersonsFilesStay)
{
    if (qEnvironmentVariableIsSet(kChild))
        runAsChild(app);
    const QString desktop = home.desktopDir();
    const QString zeeled = desktop + "/Wedding Zeeled!";
    const QString gallery = zeeled + "/Gallery Files";
    const QStringList persons{
        zeeled + "/Wedding 01pdf#Zeel#.jpg.backup",
        zeeled + "/holiday PDF#ZEEL#.PDF",
        zeeled + "/Copy of Wedding pdf#Zeel#.pdf",
        zeeled + "/Wedding 02pdf#Zeel#.jpg",
        zeeled + "/Weddingpdf#Zeel#.pdf",
        zeeled + "/.Wedding 01.jpg.folvane-save-Ab12Cd",
        gallery + "/.Spread 01.jpg.folvane-save-Cd34Ef",
        desktop + "/my scans zeeled!/scan 01pdf#Zeel#.jpg",
        desktop + "/Tax Zeeled!/Taxpdf#Zeel#.pdf",
        desktop + "/Tax Zeeled!/.Tax 01.jpg.folvane-save-Ef56Gh",
    };
    for (const QString& file : persons)
        writeAged(file, "a person's");
    QByteArray spread(24 << 20, 'x');
    writeAged(home.path() + "/exported.jpg", spread);
    const QStringList outputs{zeeled + "/Wedding 01.jpg", zeeled + "/Wedding 02.jpg", zeeled + "/Wedding 03.jpg",
                              zeeled + "/Wedding 04.jpg", zeeled + "/Wedding.pdf", gallery + "/Spread 01.jpg"};
    const auto leftOver = [&] {
        QStringList others;
        for (const QString& folder : {zeeled, gallery})
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                others << folder + "/" + name;
        for (const QString& file : outputs + persons)
            others.removeAll(file);
        return others;
    };
    const auto personsKept = [&] {
        for (const QString& file : persons)
            if (readFile(file) != "a person's")
                return false;
        return true;
    };

    app.Event_Open();
    for (const char* mode : {"zeel", "gallery"}) {
        int kills = 0;
        for (int attempt = 0; attempt < 40 && kills < 2; ++attempt) {
            SCOPED_TRACE(mode);
            std::unique_ptr<QProcess> child(startChild("WhatAKilledZeelOrExportLeftGoesAtTheNextStartAndAPersonsFilesStay",
                                                       mode, home.path(), home.path() + "/.config", true));
            ASSERT_TRUE(child->waitForStarted());
            QElapsedTimer waited;
            waited.start();
            while (leftOver().isEmpty() && child->state() == QProcess::Running && waited.elapsed() < 60000)
                QThread::usleep(200);
            if (child->state() != QProcess::Running && child->exitCode() == kNoFilter)
                GTEST_SKIP() << "the system lets no process filter its calls";
            ASSERT_EQ(child->state(), QProcess::Running) << child->readAll().toStdString();
            child->kill();
            ASSERT_TRUE(child->waitForFinished());
            if (leftOver().isEmpty())
                continue; // killed just after a file took its place: again
            ++kills;
            if (std::string(mode) == "gallery")
                EXPECT_FALSE(QDir(gallery).entryList(QDir::Files | QDir::Hidden).isEmpty());
            app.Event_Open(); // the next start
            EXPECT_TRUE(QTest::qWaitFor([&] { return leftOver().isEmpty(); }, Patience::kMs))
                << leftOver().join(", ").toStdString();
            EXPECT_TRUE(personsKept());
        }
        EXPECT_EQ(kills, 2) << "the kill never came while a file was written";
    }
    for (const QString& file : persons)
        EXPECT_EQ(readFile(file), "a person's") << file.toStdString();
}

// Two programs, each with its configuration folder, zeel the same album
// into one Desktop at once, each run after a start of its own: every run of
// both finishes, whether the disk has files without names or not (a card).
TEST_F(ShellTest, TwoProgramsWithConfigurationsOfTheirOwnZeelIntoOneDesktopAndBothFinish)
{
    if (qEnvironmentVariableIsSet(kChild))
        runAsChild(app);
    for (bool noUnnamed : {false, true}) {
        SCOPED_TRACE(noUnnamed ? "no files without names" : "files without names");
        std::unique_ptr<QProcess> first(startChild("TwoProgramsWithConfigurationsOfTheirOwnZeelIntoOneDesktopAndBothFinish",
                                                   "runs", home.path(), home.path() + "/.configA", noUnnamed, 6));
        std::unique_ptr<QProcess> second(startChild("TwoProgramsWithConfigurationsOfTheirOwnZeelIntoOneDesktopAndBothFinish",
                                                    "runs", home.path(), home.path() + "/.configB", noUnnamed, 6));
        ASSERT_TRUE(first->waitForFinished(300000));
        ASSERT_TRUE(second->waitForFinished(300000));
        if (first->exitCode() == kNoFilter || second->exitCode() == kNoFilter)
            GTEST_SKIP() << "the system lets no process filter its calls";
        EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first->exitCode(), 0) << first->readAll().toStdString();
        EXPECT_EQ(second->exitCode(), 0) << second->readAll().toStdString();
        EXPECT_EQ(QDir(home.desktopDir() + "/Wedding Zeeled!").entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QStringList{"Wedding.pdf"});
    }
}
