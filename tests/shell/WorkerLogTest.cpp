// A worker's warning (a thumbnail meeting a damaged photo) is written to the
// debug log while the GUI thread opens one album after another: the worker
// never reads the window's album, and every record names an album whole.
#include "ShellFixture.h"

#include "app/Answers.h"
#include "model/FolvaneProject.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <atomic>
#include <thread>

TEST_F(ShellTest, AWorkersWarningWhileAlbumsChangeNamesAnAlbumWholeAndNeverReadsTheWindow)
{
    app.Event_Open();
    const QString first = home.path() + "/Smith Wedding.Folvane";
    const QString second = home.path() + "/Jones Family.Folvane";
    writeFile(first, kTwoSpreads);
    writeFile(second, kTwoSpreads);
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);

    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread worker([&] {
        while (!stop) {
            // Nobody collects on this thread: the warning goes to the log.
            MessageSink::show(QStringLiteral("photo.jpg is damaged: part of the picture is missing."));
            ++written;
        }
    });
    const auto finish = [&] {
        stop = true;
        if (worker.joinable())
            worker.join();
    };
    const auto joined = qScopeGuard(finish);
    QStringList opened;
    for (int i = 0; i < 12; ++i) {
        if (window->currentProject)
            window->currentProject->changes.wasSavedNSynched = true;
        window->OpenRecentProject(i % 2 ? second : first);
        opened << (window->currentProject ? window->currentProject->Name : QString());
        if (i % 4 == 3) {
            if (window->currentProject)
                window->currentProject->changes.wasSavedNSynched = true;
            window->CloseProject()->trigger();
        }
    }
    while (written == 0)
        std::this_thread::yield();
    finish();
    EXPECT_EQ(opened.filter(QStringLiteral("Smith Wedding")).size(), 6) << opened.join(" | ").toStdString();
    EXPECT_EQ(opened.filter(QStringLiteral("Jones Family")).size(), 6) << opened.join(" | ").toStdString();

    const QStringList lines =
        QString::fromUtf8(readFile(app.debuglogfile)).split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral("photo.jpg"));
    ASSERT_FALSE(lines.isEmpty());
    const QRegularExpression whole(
        R"(^(|Smith Wedding|Jones Family) , \d{4}-\d\d-\d\d \d\d:\d\d:\d\d , photo\.jpg is damaged: part of the picture is missing\.$)");
    for (const QString& line : lines)
        ASSERT_TRUE(whole.match(line).hasMatch()) << line.toStdString();
}
