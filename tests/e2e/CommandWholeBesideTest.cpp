// A command beside a single command given at rest: at every window size, given
// twice at once, paged away before its drawing, with photos changed while the
// album is open, saved and opened again, and over another album size and back.
// See CommandWholeParts.h.
#include "CommandWholeParts.h"

namespace {
class CommandWholeSized : public CommandWhole {};

TEST_F(CommandWholeSized, ACommandGivesOneResultWhateverTheWindowsSize)
{
    const QString file = writeAlbum();
    for (const Command& command : commands()) {
        if (command.inCanvasPixels)
            continue;
        SCOPED_TRACE(command.name);
        QList<QByteArray> results;
        for (const QSize size : {QSize(1600, 1000), QSize(1100, 760), QSize(2400, 1500)}) {
            window().resize(size);
            QApplication::processEvents();
            ASSERT_NO_FATAL_FAILURE(open(file));
            ASSERT_NO_FATAL_FAILURE(show(command.spread));
            if (command.group >= 0) {
                for (const ZeelGroupPtr& g : spread().ZeelGroups)
                    g->selected = false;
                editor().setCurrentZeelGroup(command.group, true, true, -1.0);
                spread().ZeelGroups.at(command.group)->selected = true;
                editor().DrawPreview(true, -1);
                ASSERT_TRUE(waitForEditorAtRest(&editor()));
            }
            ASSERT_NO_FATAL_FAILURE(command.make());
            EXPECT_TRUE(waitForEditorAtRest(&editor()));
            results << withoutIdentities(bytes());
        }
        const std::string d1 = difference(results[1], results[0]);
        const std::string d2 = difference(results[2], results[0]);
        std::printf("[%s] %s\n", command.name, d1.empty() && d2.empty() ? "same at every size" : "DIFFERS");
        std::fflush(stdout);
        EXPECT_EQ(d1, std::string());
        EXPECT_EQ(d2, std::string());
    }
}
} // namespace

namespace {
// One step beside a single command given at rest: the same command twice
// in one turn of the event loop, a command whose spread is paged away
// before it is drawn, and a command saved, the album opened again and Undo.
class CommandWholeBeside : public CommandWhole {
protected:
    // The commands a photographer gives again at once: keys and menu
    // commands that record one state each.
    static bool givenTwiceAtOnce(const Command& command)
    {
        static const QStringList names = {"nudge right", "step up", "step down", "max page", "centre",
                                          "square crop", "fill page width", "fill spread width", "bleed to page",
                                          "move to left edge", "mirror", "break out", "Mix It Up",
                                          "step up on the spread's centre", "max page on a spread kept so"};
        return names.contains(QString::fromUtf8(command.name));
    }

    void openOn(const QString& file, const Command& command)
    {
        ASSERT_NO_FATAL_FAILURE(open(file));
        ASSERT_NO_FATAL_FAILURE(showFor(command));
    }

    void showFor(const Command& command)
    {
        ASSERT_NO_FATAL_FAILURE(show(command.spread));
        if (command.group < 0)
            return;
        for (const ZeelGroupPtr& g : spread().ZeelGroups)
            g->selected = false;
        editor().setCurrentZeelGroup(command.group, true, true, -1.0);
        spread().ZeelGroups.at(command.group)->selected = true;
        editor().DrawPreview(true, -1);
        ASSERT_TRUE(waitForEditorAtRest(&editor()));
    }

    // The album opened with every photo there and every spread drawn; then
    // three of the photos change before each command.
    void givenWithPhotosChangedWhileOpen(PhotoState state)
    {
        const QString file = writeAlbum();
        QHash<QString, QByteArray> kept;
        for (const QString& path : failing()) {
            QFile photo(path);
            ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
            kept.insert(path, photo.readAll());
        }
        for (const Command& command : commands()) {
            SCOPED_TRACE(command.name);
            for (auto photo = kept.cbegin(); photo != kept.cend(); ++photo)
                ASSERT_TRUE(JpegFixtures::writeFile(photo.key(), photo.value()));
            ASSERT_NO_FATAL_FAILURE(open(file));
            for (qsizetype s = 0; s < album().Spreads.size(); ++s)
                ASSERT_NO_FATAL_FAILURE(show(int(s)));
            ASSERT_NO_FATAL_FAILURE(breakPhotos(state));
            ASSERT_NO_FATAL_FAILURE(showFor(command));
            const QByteArray before = bytes();
            const qint64 states = spread().CurrentStateIndex;
            ASSERT_NO_FATAL_FAILURE(command.make());
            const QByteArray saved = bytes();
            const qint64 after = spread().CurrentStateIndex;
            ASSERT_NO_FATAL_FAILURE(expectWhole(saved, command.spread, "photos changed while open"));
            if (after > states)
                expectUndoneAndRedone(before, saved, states, after);
        }
    }

    void undo()
    {
        window().EditUndo()->trigger();
        EXPECT_TRUE(waitForEditorAtRest(&editor()));
    }
    void redo()
    {
        window().EditRedo()->trigger();
        EXPECT_TRUE(waitForEditorAtRest(&editor()));
    }
};

TEST_F(CommandWholeBeside, TwiceAtOnceIsTwoWholeSteps)
{
    const QString file = writeAlbum();
    for (const Command& command : commands()) {
        if (!givenTwiceAtOnce(command))
            continue;
        SCOPED_TRACE(command.name);
        ASSERT_NO_FATAL_FAILURE(openOn(file, command));
        ASSERT_NO_FATAL_FAILURE(command.make());
        EXPECT_TRUE(waitForEditorAtRest(&editor()));
        const QByteArray once = withoutIdentities(bytes());

        ASSERT_NO_FATAL_FAILURE(openOn(file, command));
        const QByteArray before = bytes();
        const qint64 states = spread().CurrentStateIndex;
        ASSERT_NO_FATAL_FAILURE(command.make());
        ASSERT_NO_FATAL_FAILURE(command.make());
        const QByteArray twice = bytes();
        ASSERT_NO_FATAL_FAILURE(expectWhole(twice, command.spread, "given twice"));
        ASSERT_EQ(spread().CurrentStateIndex, states + 2);
        undo();
        EXPECT_EQ(difference(withoutIdentities(bytes()), once), std::string())
            << "one Undo gives the album after one command";
        undo();
        EXPECT_EQ(difference(bytes(), before), std::string());
        redo();
        redo();
        EXPECT_EQ(difference(bytes(), twice), std::string());
    }
}

TEST_F(CommandWholeBeside, PagedAwayBeforeItsDrawing)
{
    const QString file = writeAlbum();
    for (const Command& command : commands()) {
        SCOPED_TRACE(command.name);
        ASSERT_NO_FATAL_FAILURE(openOn(file, command));
        const QByteArray before = bytes();
        const qint64 states = spread().CurrentStateIndex;
        ASSERT_NO_FATAL_FAILURE(command.make());
        const QByteArray saved = bytes();
        const bool recorded = spread().CurrentStateIndex > states;
        const qint64 after = spread().CurrentStateIndex;
        // Paged away in the same turn: the command's drawing never comes.
        ASSERT_NO_FATAL_FAILURE(show((command.spread + 1) % int(album().Spreads.size()), false));
        ASSERT_NO_FATAL_FAILURE(expectWhole(saved, command.spread, "paged away"));
        if (!recorded)
            continue;
        expectUndoneAndRedone(before, saved, states, after);
    }
}

TEST_F(CommandWholeBeside, PhotosGoneWhileOpen)
{
    givenWithPhotosChangedWhileOpen(PhotoState::Gone);
}

TEST_F(CommandWholeBeside, PhotosTurnedWhileOpen)
{
    givenWithPhotosChangedWhileOpen(PhotoState::OtherWay);
}

TEST_F(CommandWholeBeside, SavedOpenedAgainThenUndo)
{
    const QString written = writeAlbum();
    for (const Command& command : commands()) {
        SCOPED_TRACE(command.name);
        const QString file = home.path() + QStringLiteral("/Albums/Saved.Folvane");
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(written, file));
        ASSERT_NO_FATAL_FAILURE(openOn(file, command));
        const qint64 states = spread().CurrentStateIndex;
        ASSERT_NO_FATAL_FAILURE(command.make());
        EXPECT_TRUE(waitForEditorAtRest(&editor()));
        const QByteArray made = bytes();
        window().SaveProject()->trigger();
        ASSERT_TRUE(waitFor([&] { return !album().hasUnsavedChanges(); }));
        // The save wrote the frame record of each photo judged the same
        // photo, and nothing else; a step back and forth after it gives the
        // album saved again.
        const QByteArray savedNow = bytes();
        EXPECT_EQ(difference(withoutFrames(savedNow, made), made), std::string()) << "the save changed the album";
        if (spread().CurrentStateIndex > states) {
            undo();
            redo();
            EXPECT_EQ(difference(bytes(), savedNow), std::string()) << "Undo and Redo after the save";
            EXPECT_FALSE(album().hasUnsavedChanges()) << "a save question after Undo and Redo";
        }
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray onDisk = saved.readAll();
        saved.close();

        ASSERT_NO_FATAL_FAILURE(open(file));
        ASSERT_NO_FATAL_FAILURE(show(command.spread));
        const QByteArray opened = bytes();
        EXPECT_EQ(difference(opened, savedNow), std::string()) << "the album read back is not what was saved";
        undo();
        EXPECT_EQ(difference(bytes(), opened), std::string()) << "Undo reached past the opening";
        ASSERT_NO_FATAL_FAILURE(expectWhole(opened, command.spread, "opened again"));
        EXPECT_FALSE(album().hasUnsavedChanges());
        QFile again(file);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_EQ(again.readAll(), onDisk) << "the file was written without a Save";
    }
}
TEST_F(CommandWholeBeside, AnotherAlbumSizeAndBack)
{
    // A group keeps its size where it fits and is laid out again, one that
    // filled its page or the spread fills it again: coming back to a size
    // gives the design as that size had it, whatever came between.
    ASSERT_NO_FATAL_FAILURE(open(writeAlbum()));
    ASSERT_NO_FATAL_FAILURE(changeSize(QStringLiteral("12x12"), 7200));
    EXPECT_TRUE(waitForEditorAtRest(&editor()));
    const QByteArray there = bytes();
    ASSERT_NO_FATAL_FAILURE(changeSize(QStringLiteral("10x10"), 6000));
    EXPECT_TRUE(waitForEditorAtRest(&editor()));
    ASSERT_NO_FATAL_FAILURE(expectWhole(bytes(), 0, "at the other size"));
    ASSERT_NO_FATAL_FAILURE(changeSize(QStringLiteral("12x12"), 7200));
    EXPECT_TRUE(waitForEditorAtRest(&editor()));
    // The same text, every number the same to a millionth of a pixel: the
    // double arithmetic of two scalings may leave a last digit otherwise.
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.[0-9]+)?(e-?[0-9]+)?"));
    const QString now = QString::fromUtf8(bytes());
    const QString was = QString::fromUtf8(there);
    QString nowText = now, wasText = was;
    nowText.replace(number, QStringLiteral("#"));
    wasText.replace(number, QStringLiteral("#"));
    EXPECT_EQ(difference(nowText, wasText), std::string()) << "there and back is not where it was";
    QList<double> nowNumbers, wasNumbers;
    for (auto m = number.globalMatch(now); m.hasNext();)
        nowNumbers << m.next().captured().toDouble();
    for (auto m = number.globalMatch(was); m.hasNext();)
        wasNumbers << m.next().captured().toDouble();
    ASSERT_EQ(nowNumbers.size(), wasNumbers.size());
    for (qsizetype i = 0; i < nowNumbers.size(); ++i)
        if (std::abs(nowNumbers[i] - wasNumbers[i]) > 1e-6 * std::max(1.0, std::abs(wasNumbers[i]))) {
            ADD_FAILURE() << "number " << i << ": " << nowNumbers[i] << " there and back, " << wasNumbers[i]
                          << " there";
            break;
        }
}
} // namespace
