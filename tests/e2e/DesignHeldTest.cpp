// The design-held table: the albums in every photo state over every path,
// and the smallest, background, saved and thin albums. See DesignHeldParts.h.
#include "DesignHeldParts.h"

namespace {


TEST_P(DesignHeld, Holds)
{
    const Cell& cell = GetParam();
    recordFrames = cell.recorded;
    const QString file = writeAlbum(cell.album);
    ASSERT_FALSE(failing.isEmpty());
    ASSERT_NO_FATAL_FAILURE(breakPhotos(cell.photos));

    // The commands on the album just opened, nothing but its first spread
    // drawn.
    const QByteArray read = readAlone(file);
    ASSERT_NO_FATAL_FAILURE(open(file));
    EXPECT_EQ(difference(bytes(), read), std::string()) << "opening changed the document";
    EXPECT_FALSE(album()->hasUnsavedChanges()) << "a save question right after opening";
    if (cell.photos == PhotoState::ComingBack) {
        ASSERT_NO_FATAL_FAILURE(putBack());
        ASSERT_NO_FATAL_FAILURE(show(0));
        EXPECT_EQ(difference(bytes(), read), std::string()) << "the photos coming back changed the document";
    }
    if (whileOpen(cell.photos)) {
        ASSERT_NO_FATAL_FAILURE(replacePhotos(cell.photos));
        ASSERT_NO_FATAL_FAILURE(show(0));
        EXPECT_EQ(difference(bytes(), read), std::string()) << "another picture saved while open changed the document";
    }
    const QList<QByteArray> undrawn = runCommands(read, "right after opening", cell.photos);

    // Open again: the path, which changes nothing, then the same commands.
    ASSERT_NO_FATAL_FAILURE(breakPhotos(cell.photos == PhotoState::ComingBack ? PhotoState::Gone : PhotoState::Present));
    if (whileOpen(cell.photos)) {
        ASSERT_NO_FATAL_FAILURE(putBack(replacedIn(cell.photos)));
    }
    ASSERT_NO_FATAL_FAILURE(open(file));
    if (cell.photos == PhotoState::ComingBack)
        ASSERT_NO_FATAL_FAILURE(putBack());
    if (whileOpen(cell.photos)) {
        ASSERT_NO_FATAL_FAILURE(replacePhotos(cell.photos));
    }
    EXPECT_EQ(difference(bytes(), read), std::string()) << "a second reading gives other bytes";
    ASSERT_NO_FATAL_FAILURE(walk(cell.path));
    const QByteArray walked = afterPath(cell.path, read, cell.photos);
    expectNoFixOffered(0);
    EXPECT_FALSE(album()->hasUnsavedChanges()) << "a save question after only looking";
    const QList<QByteArray> drawn = runCommands(walked, "after the path", cell.photos);

    ASSERT_EQ(drawn.size(), undrawn.size());
    const QList<Command> list = commands();
    for (qsizetype i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(difference(withoutFrames(drawn[i], undrawn[i]), undrawn[i]), std::string())
            << list[i].name << " gives other bytes once spreads were drawn";
}

// Files as small as an album can be: opening one, paging it and closing it
// ask nothing.
class DesignHeldSmallest : public DesignHeld {};

TEST_F(DesignHeldSmallest, TwoSpreadsTheSecondHoldingALayerThatNamesNoPhotoAskNothing)
{
    for (const bool sized : {true, false}) {
        SCOPED_TRACE(sized ? "an album of a size" : "an album without a size");
        const QString file = home.path() + QStringLiteral("/Albums/Smallest.Folvane");
        ASSERT_TRUE(writeTextFile(file, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><album%1>"
                                                       "<spread/><spread><zeelgroup><layer/></zeelgroup></spread>"
                                                       "</album></root>\n")
                                            .arg(sized ? QStringLiteral(" width=\"1200\" height=\"600\"") : QString())));
        spreadCount = 2;
        const QByteArray read = readAlone(file);
        ASSERT_NO_FATAL_FAILURE(open(file));
        EXPECT_EQ(difference(bytes(), read), std::string()) << "opening changed the document";
        ASSERT_NO_FATAL_FAILURE(walk(Path::PageForward));
        if (sized) {
            ASSERT_NO_FATAL_FAILURE(walk(Path::Zeel));
        } else {
            // Nothing to print at no size: the run says so, naming the spread.
            emit editor()->WQButtonZeel()->Action();
            ASSERT_TRUE(waitFor([this] { return !app.wm->zeelATronEntireProcessList(); }));
            QString said;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<WindowZeelProgress*>(widget)) {
                    said += progress->warningsText();
                    progress->close();
                }
            EXPECT_TRUE(said.contains(QStringLiteral("Spread 1 was not zeeled: the album's size gives it a picture "
                                                     "of 0 × 0 pixels")))
                << said.toStdString();
        }
        EXPECT_EQ(difference(bytes(), read), std::string()) << "looking changed the document";
        EXPECT_FALSE(album()->hasUnsavedChanges()) << "a save question with nothing edited";
    }
}

// A background whose file fails goes through Change Album Size as a present
// one does where what the program learned of its file tells its shape (the
// file went while the album was open), and otherwise keeps its crop, which
// the photographer is told once, at the command.
class DesignHeldBackgrounds : public DesignHeld {
protected:
    // Each spread's background crop as the album would write it.
    QStringList backgroundCrops() const
    {
        QDomDocument document;
        EXPECT_TRUE(document.setContent(bytes()));
        QStringList crops;
        const QDomNodeList backgrounds = document.elementsByTagName(QStringLiteral("BGimage"));
        for (int i = 0; i < backgrounds.size(); ++i) {
            const QDomElement layer = backgrounds.at(i).toElement().firstChildElement(QStringLiteral("layer"));
            crops << QStringList{layer.attribute(QStringLiteral("pictureCropLeft")),
                                 layer.attribute(QStringLiteral("pictureCropTop")),
                                 layer.attribute(QStringLiteral("pictureCropWidth")),
                                 layer.attribute(QStringLiteral("pictureCropHeight"))}
                         .join(QLatin1Char(' '));
        }
        return crops;
    }

    // Change Album Size on the album open; the texts it told.
    QStringList resized()
    {
        const int asked = int(answers.askedTexts().size());
        commands().last().make();
        EXPECT_TRUE(waitForEditorAtRest(editor()));
        return answers.askedTexts().mid(asked);
    }

    void fresh()
    {
        denied.reset();
        pipes.clear();
        failing.clear();
    }
};

TEST_F(DesignHeldBackgrounds, AFailingBackgroundIsRefitWhereItsShapeIsKnownAndKeepsItsCropToldOnceWhereNot)
{
    // As the backgrounds are refitted with their files there.
    QString file = writeAlbum(AlbumKind::Backgrounds);
    ASSERT_NO_FATAL_FAILURE(open(file));
    const QStringList asRead = backgroundCrops();
    ASSERT_EQ(asRead.size(), 3);
    resized();
    const QStringList refitted = backgroundCrops();
    for (int s = 0; s < 3; ++s)
        EXPECT_NE(refitted[s].toStdString(), asRead[s].toStdString()) << s;

    // Gone while the album is open, after each was shown: refitted alike.
    fresh();
    file = writeAlbum(AlbumKind::Backgrounds);
    ASSERT_NO_FATAL_FAILURE(open(file));
    ASSERT_NO_FATAL_FAILURE(walk(Path::PageForward));
    for (const QString& path : std::as_const(failing))
        ASSERT_TRUE(QFile::remove(path));
    ASSERT_NO_FATAL_FAILURE(walk(Path::PageForward));
    QStringList told = resized();
    EXPECT_EQ(backgroundCrops(), refitted);
    for (const QString& text : told)
        EXPECT_FALSE(text.contains(QStringLiteral("keeps the crop"))) << text.toStdString();

    // Failing from the start in each way a file can fail: nothing tells
    // their shapes; each keeps its crop, the present one is refitted, and
    // one notice names the two.
    for (const PhotoState state : {PhotoState::Gone, PhotoState::Unreadable, PhotoState::Pipe, PhotoState::Png,
                                   PhotoState::ReadFails}) {
        SCOPED_TRACE(int(state));
        fresh();
        file = writeAlbum(AlbumKind::Backgrounds);
        ASSERT_NO_FATAL_FAILURE(breakPhotos(state));
        ASSERT_NO_FATAL_FAILURE(open(file));
        ASSERT_NO_FATAL_FAILURE(walk(Path::PageForward));
        told = resized();
        const QStringList crops = backgroundCrops();
        EXPECT_EQ(crops.mid(0, 2), asRead.mid(0, 2));
        EXPECT_EQ(crops[2], refitted[2]);
        QStringList notices;
        for (const QString& text : told)
            if (text.contains(QStringLiteral("keeps the crop")))
                notices << text;
        ASSERT_EQ(notices.size(), 1) << told.join(" | ").toStdString();
        for (const QString& path : std::as_const(failing))
            EXPECT_TRUE(notices.first().contains(path)) << notices.first().toStdString();
    }
}

// Where the album recorded its backgrounds' frames, a background failing
// from the start is refitted by Change Album Size as a present one is, and
// once its file is back the album prints as the same command made with it
// there. A present background refitted gets its frame recorded.
TEST_F(DesignHeldBackgrounds, AFailingBackgroundWhoseFrameIsRecordedIsRefitAsPresentAndPrintsSoOnceBack)
{
    const auto printAll = [this] {
        const QString printed = AlbumTestParts::zeelAndKeep(*app.wm, album()->vqp,
                                                            QStringLiteral("Printed %1").arg(++runs), answers);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<WindowZeelProgress*>(widget))
                progress->close();
        QList<QImage> prints;
        const QDir out(printed);
        for (const QString& name : out.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
            prints << QImageReader(out.filePath(name)).read().convertToFormat(QImage::Format_RGB32);
        return prints;
    };
    const auto frames = [this] {
        QDomDocument document;
        EXPECT_TRUE(document.setContent(bytes()));
        QStringList recorded;
        const QDomNodeList backgrounds = document.elementsByTagName(QStringLiteral("BGimage"));
        for (int i = 0; i < backgrounds.size(); ++i)
            recorded << backgrounds.at(i)
                            .toElement()
                            .firstChildElement(QStringLiteral("layer"))
                            .attribute(QStringLiteral("uprightFrame"));
        return recorded;
    };

    // An album without the record: refitting the present backgrounds
    // records their frames (the turned one stored on its side).
    QString file = writeAlbum(AlbumKind::Backgrounds);
    ASSERT_NO_FATAL_FAILURE(open(file));
    EXPECT_EQ(frames(), QStringList({QString(), QString(), QString()}));
    resized();
    EXPECT_EQ(frames(), QStringList({QStringLiteral("1600x900"), QStringLiteral("900x1600 sideways"),
                                     QStringLiteral("1200x900")}));

    // The album records them: the crops and prints with the files there.
    recordFrames = true;
    fresh();
    number = 0;
    file = writeAlbum(AlbumKind::Backgrounds);
    ASSERT_NO_FATAL_FAILURE(open(file));
    resized();
    const QStringList refitted = backgroundCrops();
    const QList<QImage> present = printAll();
    ASSERT_EQ(present.size(), 3);

    for (const PhotoState state : {PhotoState::Gone, PhotoState::Unreadable, PhotoState::Pipe}) {
        SCOPED_TRACE(int(state));
        fresh();
        number = 0;
        file = writeAlbum(AlbumKind::Backgrounds);
        ASSERT_NO_FATAL_FAILURE(breakPhotos(state));
        ASSERT_NO_FATAL_FAILURE(open(file));
        ASSERT_NO_FATAL_FAILURE(walk(Path::PageForward));
        const QStringList told = resized();
        EXPECT_EQ(backgroundCrops(), refitted);
        for (const QString& text : told)
            EXPECT_FALSE(text.contains(QStringLiteral("keeps the crop"))) << text.toStdString();
        denied.reset();
        pipes.clear();
        ASSERT_NO_FATAL_FAILURE(putBack());
        const QList<QImage> back = printAll();
        ASSERT_EQ(back.size(), present.size());
        for (qsizetype s = 0; s < back.size(); ++s) {
            ASSERT_EQ(back[s].size(), present[s].size()) << s;
            qint64 differing = 0;
            for (int y = 0; y < back[s].height(); ++y)
                for (int x = 0; x < back[s].width(); ++x)
                    if (JpegFixtures::channelDistance(back[s].pixel(x, y), present[s].pixel(x, y)) > 8)
                        ++differing;
            EXPECT_EQ(differing, 0) << "spread " << s + 1 << " prints otherwise once its background is back";
        }
    }
}

const Cell kCells[] = {
    {"DesignedPresentOpen", AlbumKind::Designed, PhotoState::Present, Path::Open},
    {"DesignedPresentPageForward", AlbumKind::Designed, PhotoState::Present, Path::PageForward},
    {"DesignedPresentPageBackward", AlbumKind::Designed, PhotoState::Present, Path::PageBackward},
    {"DesignedPresentPageEarly", AlbumKind::Designed, PhotoState::Present, Path::PageEarly},
    {"DesignedPresentThumbnails", AlbumKind::Designed, PhotoState::Present, Path::Thumbnails},
    {"DesignedPresentZeel", AlbumKind::Designed, PhotoState::Present, Path::Zeel},
    {"DesignedPresentPreview", AlbumKind::Designed, PhotoState::Present, Path::Preview},
    {"DesignedGonePageScattered", AlbumKind::Designed, PhotoState::Gone, Path::PageScattered},
    {"DesignedUnreadablePageForward", AlbumKind::Designed, PhotoState::Unreadable, Path::PageForward},
    {"DesignedPipePageScattered", AlbumKind::Designed, PhotoState::Pipe, Path::PageScattered},
    {"DesignedPngZeel", AlbumKind::Designed, PhotoState::Png, Path::Zeel},
    {"DesignedDamagedExifPageForward", AlbumKind::Designed, PhotoState::DamagedExif, Path::PageForward},
    {"DesignedReadFailsPageEarly", AlbumKind::Designed, PhotoState::ReadFails, Path::PageEarly},
    {"DesignedReplacedPageForward", AlbumKind::Designed, PhotoState::Replaced, Path::PageForward},
    {"DesignedComingBackPageForward", AlbumKind::Designed, PhotoState::ComingBack, Path::PageForward},
    {"GeneratedPresentPageForward", AlbumKind::Generated, PhotoState::Present, Path::PageForward},
    {"GeneratedPresentZeel", AlbumKind::Generated, PhotoState::Present, Path::Zeel},
    {"GeneratedGonePageScattered", AlbumKind::Generated, PhotoState::Gone, Path::PageScattered},
    {"GeneratedDamagedExifThumbnails", AlbumKind::Generated, PhotoState::DamagedExif, Path::Thumbnails},
    // Another picture under a photo's name.
    {"DesignedSquareForTurnedPageForward", AlbumKind::Designed, PhotoState::SquareForTurned, Path::PageForward},
    {"DesignedSquareForTurnedThumbnails", AlbumKind::Designed, PhotoState::SquareForTurned, Path::Thumbnails},
    {"DesignedTurnedForUprightPageScattered", AlbumKind::Designed, PhotoState::TurnedForUpright, Path::PageScattered},
    {"DesignedOtherFrameForUprightPreview", AlbumKind::Designed, PhotoState::OtherFrameForUpright, Path::Preview},
    {"DesignedSquareWhileOpenPageForward", AlbumKind::Designed, PhotoState::SquareWhileOpen, Path::PageForward},
    {"DesignedOtherFrameWhileOpenPageEarly", AlbumKind::Designed, PhotoState::OtherFrameWhileOpen, Path::PageEarly},
    {"DesignedOtherWayWhileOpenPageBackward", AlbumKind::Designed, PhotoState::OtherWayWhileOpen, Path::PageBackward},
    {"GeneratedSquareForTurnedPageScattered", AlbumKind::Generated, PhotoState::SquareForTurned, Path::PageScattered},
    {"GeneratedTurnedForUprightPageForward", AlbumKind::Generated, PhotoState::TurnedForUpright, Path::PageForward},
    {"GeneratedOtherFrameWhileOpenThumbnails", AlbumKind::Generated, PhotoState::OtherFrameWhileOpen, Path::Thumbnails},
};

INSTANTIATE_TEST_SUITE_P(Cells, DesignHeld, ::testing::ValuesIn(kCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

// The same photos whatever their files' times and tags say, and the album
// saved as a new file or copied: with the photos' frames recorded in the
// album and without.
const Cell kFrameCells[] = {
    {"DesignedEveryTouchedPageForward", AlbumKind::Designed, PhotoState::EveryTouched, Path::PageForward},
    {"GeneratedEveryTouchedZeel", AlbumKind::Generated, PhotoState::EveryTouched, Path::Zeel},
    {"RecordedDesignedEveryTouchedCopiedWithCp", AlbumKind::Designed, PhotoState::EveryTouched, Path::CopiedWithCp, true},
    {"DesignedTurnedLosslesslyPageScattered", AlbumKind::Designed, PhotoState::TurnedLosslessly, Path::PageScattered},
    {"GeneratedTurnedLosslesslyOpen", AlbumKind::Generated, PhotoState::TurnedLosslessly, Path::Open},
    {"RecordedDesignedTurnedLosslesslyPageForward", AlbumKind::Designed, PhotoState::TurnedLosslessly,
     Path::PageForward, true},
    {"DesignedTurnedForUprightPageForward", AlbumKind::Designed, PhotoState::TurnedForUpright, Path::PageForward},
    {"DesignedPresentSaveAsThenNewFile", AlbumKind::Designed, PhotoState::Present, Path::SaveAsThenNewFile},
    {"RecordedDesignedGoneSaveAsThenNewFile", AlbumKind::Designed, PhotoState::Gone, Path::SaveAsThenNewFile, true},
    {"DesignedGoneCopiedWithCp", AlbumKind::Designed, PhotoState::Gone, Path::CopiedWithCp},
    {"RecordedDesignedReplacedPageForward", AlbumKind::Designed, PhotoState::Replaced, Path::PageForward, true},
    {"RecordedDesignedOtherFrameForUprightPageScattered", AlbumKind::Designed, PhotoState::OtherFrameForUpright,
     Path::PageScattered, true},
    {"RecordedGeneratedSquareForTurnedPageForward", AlbumKind::Generated, PhotoState::SquareForTurned,
     Path::PageForward, true},
    {"RecordedDesignedOtherFrameWhileOpenPageEarly", AlbumKind::Designed, PhotoState::OtherFrameWhileOpen,
     Path::PageEarly, true},
    {"DesignedExportedLargerPageForward", AlbumKind::Designed, PhotoState::ExportedLarger, Path::PageForward},
    {"RecordedDesignedExportedSmallerZeel", AlbumKind::Designed, PhotoState::ExportedSmaller, Path::Zeel, true},
    {"DesignedTurnedLosslesslyInAGroupCopiedWithCp", AlbumKind::Designed, PhotoState::TurnedLosslesslyInAGroup,
     Path::CopiedWithCp},
    {"RecordedGeneratedExportedLargerSavedThenOpened", AlbumKind::Generated, PhotoState::ExportedLarger,
     Path::SavedThenOpened, true},
    {"DesignedSquaresForAGroupEveryPhotoTouched", AlbumKind::Designed, PhotoState::SquaresForAGroup,
     Path::EveryPhotoTouched},
    {"RecordedDesignedOtherWayForAGroupPageScattered", AlbumKind::Designed, PhotoState::OtherWayForAGroup,
     Path::PageScattered, true},
};

INSTANTIATE_TEST_SUITE_P(Frames, DesignHeld, ::testing::ValuesIn(kFrameCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

// The albums of values a drawing once settled, and an album whose photo
// folder was renamed.
const Cell kSettledCells[] = {
    {"DesignedFolderRenamedPageForward", AlbumKind::Designed, PhotoState::FolderRenamed, Path::PageForward},
    {"GeneratedFolderRenamedPageScattered", AlbumKind::Generated, PhotoState::FolderRenamed, Path::PageScattered},
    {"OversizedPresentOpen", AlbumKind::Oversized, PhotoState::Present, Path::Open},
    {"OversizedPresentPageForward", AlbumKind::Oversized, PhotoState::Present, Path::PageForward},
    {"OversizedGoneZeel", AlbumKind::Oversized, PhotoState::Gone, Path::Zeel},
    {"StaleIndicesPresentOpen", AlbumKind::StaleIndices, PhotoState::Present, Path::Open},
    {"StaleIndicesPresentPageBackward", AlbumKind::StaleIndices, PhotoState::Present, Path::PageBackward},
    {"StaleIndicesGoneThumbnails", AlbumKind::StaleIndices, PhotoState::Gone, Path::Thumbnails},
    {"StaleIndicesSquareForTurnedSavedThenOpened", AlbumKind::StaleIndices, PhotoState::SquareForTurned,
     Path::SavedThenOpened},
    {"StaleIndicesReplacedCopiedWithCp", AlbumKind::StaleIndices, PhotoState::Replaced, Path::CopiedWithCp},
    {"MaximisedColourBoxPresentOpen", AlbumKind::MaximisedColourBox, PhotoState::Present, Path::Open},
    {"MaximisedColourBoxPresentPageForward", AlbumKind::MaximisedColourBox, PhotoState::Present, Path::PageForward},
    {"MaximisedColourBoxGonePreview", AlbumKind::MaximisedColourBox, PhotoState::Gone, Path::Preview},
    {"ThinPresentPageForward", AlbumKind::Thin, PhotoState::Present, Path::PageForward},
    {"ThinPresentZeel", AlbumKind::Thin, PhotoState::Present, Path::Zeel},
    {"ThinGonePageEarly", AlbumKind::Thin, PhotoState::Gone, Path::PageEarly},
    {"BackgroundsPresentPageForward", AlbumKind::Backgrounds, PhotoState::Present, Path::PageForward},
    {"BackgroundsGonePageForward", AlbumKind::Backgrounds, PhotoState::Gone, Path::PageForward},
    {"BackgroundsUnreadablePageScattered", AlbumKind::Backgrounds, PhotoState::Unreadable, Path::PageScattered},
    {"BackgroundsPipePageForward", AlbumKind::Backgrounds, PhotoState::Pipe, Path::PageForward},
    {"BackgroundsPngZeel", AlbumKind::Backgrounds, PhotoState::Png, Path::Zeel},
    {"BackgroundsDamagedExifPageForward", AlbumKind::Backgrounds, PhotoState::DamagedExif, Path::PageForward},
    {"BackgroundsReadFailsPageEarly", AlbumKind::Backgrounds, PhotoState::ReadFails, Path::PageEarly},
    {"BackgroundsComingBackPageForward", AlbumKind::Backgrounds, PhotoState::ComingBack, Path::PageForward},
};

INSTANTIATE_TEST_SUITE_P(Settled, DesignHeld, ::testing::ValuesIn(kSettledCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

// A command, then Save (or Save As) at once: the file, read again, holds
// what was saved to its last digit, whichever of the album's photos give no
// picture.
class DesignHeldSaved : public DesignHeld {};

TEST_F(DesignHeldSaved, ACommandSavedAtOnceReadsBackAsSaved)
{
    for (const PhotoState state : {PhotoState::Gone, PhotoState::Pipe, PhotoState::FolderRenamed}) {
        SCOPED_TRACE(int(state));
        denied.reset();
        pipes.clear();
        failing.clear();
        if (QDir(shoot.path() + QStringLiteral(" moved")).exists())
            ASSERT_TRUE(QDir(shoot.path() + QStringLiteral(" moved")).removeRecursively());
        const QString file = writeAlbum(AlbumKind::Designed);
        ASSERT_NO_FATAL_FAILURE(breakPhotos(state));
        ASSERT_NO_FATAL_FAILURE(open(file));
        for (const Command& command : commands()) {
            SCOPED_TRACE(command.name);
            command.make();
            EXPECT_TRUE(waitForEditorAtRest(editor()));
            ASSERT_EQ(app.wm->SaveProjectShared(), SaveResult::Saved);
            EXPECT_FALSE(album()->hasUnsavedChanges());
            EXPECT_EQ(difference(readAlone(file), bytes()), std::string()) << "the saved file reads back otherwise";
        }
        // A step up once more, then Save As: the new file reads back so too.
        commands().first().make();
        EXPECT_TRUE(waitForEditorAtRest(editor()));
        const QString copy = home.path() + QStringLiteral("/Albums/Saved as %1.Folvane").arg(int(state));
        answers.pushFile(copy);
        app.wm->SaveAsProject()->trigger();
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(copy) && !album()->hasUnsavedChanges(); }))
            << answers.askedTexts().join(" | ").toStdString();
        EXPECT_EQ(difference(readAlone(copy), bytes()), std::string()) << "the file saved as reads back otherwise";
    }
}

// A group kept to its page holding a photo whose crop has no height (the
// read works its shape out from the group as stored), laid out anew by a
// command and saved at once: the read of the saved file holds the size
// saved, though that shape worked out again from it comes out a fraction
// otherwise.
TEST_F(DesignHeldSaved, AKeptGroupWhosePhotoTakesItsShapeFromTheGroupReadsBackAsSaved)
{
    const QString file = writeAlbum(AlbumKind::Designed);
    ASSERT_NO_FATAL_FAILURE(open(file));
    // The second spread's group: a crop without height among hand-edited
    // ones; Fill Page Width keeps it to its page from then on.
    ASSERT_NO_FATAL_FAILURE(show(1));
    for (const Command& command : commands()) {
        if (!command.undoable)
            continue;
        SCOPED_TRACE(command.name);
        command.make();
        ASSERT_EQ(app.wm->SaveProjectShared(), SaveResult::Saved);
        EXPECT_EQ(difference(readAlone(file), bytes()), std::string()) << "the saved file reads back otherwise";
        EXPECT_TRUE(waitForEditorAtRest(editor()));
    }
}

// Photos longer than 2560 : 1 are drawn whole at every size their groups
// take: nothing tells of a size limit, not at opening, not at a command on
// their group (whose designs grid draws a column of them along its width
// first), not in a zeel.
class DesignHeldThin : public DesignHeld {};

TEST_F(DesignHeldThin, TellsNoSizeLimitThatIsNotReached)
{
    const QString limit = QStringLiteral("We've reached size limits creating this image");
    ASSERT_NO_FATAL_FAILURE(open(writeAlbum(AlbumKind::Thin)));
    for (int s = 0; s < spreadCount; ++s) {
        ASSERT_NO_FATAL_FAILURE(show(s));
        for (const Command& command : commands()) {
            if (!command.undoable)
                continue;
            SCOPED_TRACE(command.name);
            command.make();
            EXPECT_TRUE(waitForEditorAtRest(editor()));
        }
    }
    const QString printed = AlbumTestParts::zeelAndKeep(*app.wm, album()->vqp, QStringLiteral("Printed"), answers);
    QString report;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<WindowZeelProgress*>(widget)) {
            report += progress->warningsText();
            progress->close();
        }
    EXPECT_EQ(AlbumTestParts::printsIn(printed, QSize(kAlbumWidth, kAlbumHeight)).size(), spreadCount);
    EXPECT_FALSE(report.contains(limit)) << report.toStdString();
    EXPECT_FALSE(answers.askedTexts().contains(limit)) << answers.askedTexts().join(" | ").toStdString();
}
} // namespace
