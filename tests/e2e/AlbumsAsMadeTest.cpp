// Albums as the program's tools make them, walked as a photographer walks
// them through the window's own commands: an album of one photo a spread (its
// crops in the photo's own pixels, as a first album written by hand holds
// them; upright and on their side), a wedding album written through the program's writer (groups of one
// to eight photos, colour boxes, text boxes, backgrounds) and an album the
// new-album tool writes. Opening it, paging every spread forward and back, a
// zeel, Export Used Images and Close ask no save question and leave the
// document as it was read; Save then writes the bytes the read would write,
// with the frame record of each photo judged the same photo;
// Change Album Size gives the same album right after opening as after paging;
// and after the Save an edit on a spread with a background (or the first),
// then Undo, gives the file saved back.
#include "AlbumTestParts.h"
#include "ProgramReset.h"
#include "../imaging/JpegFixtures.h"

#include "albums/CCPresetAlbum.h"
#include "albums/WindowResizeAlbum.h"
#include "editor/ImageBrowser.h"
#include "editor/ccZeel.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/WindowMain.h"
#include "model/ColorPicture.h"
#include "model/DesignAsRead.h"
#include "model/FolvaneProject.h"
#include "model/Layer.h"
#include "model/LayoutStrings.h"
#include "model/OpenAlbum.h"
#include "model/PictureSource.h"
#include "model/Spread.h"
#include "model/Template.h"
#include "model/TextPicture.h"
#include "model/ZeelGroup.h"
#include "NewAlbum.h"
#include "output/WindowZeelProgress.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/MenuPopUp.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/DesktopOpen.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSaveFile>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using AlbumTestParts::difference;
using AlbumTestParts::waitFor;
using AlbumTestParts::waitForEditorAtRest;
using AlbumTestParts::withoutFrames;

enum class Made {
    OnePhotoASpread,      // 2400 x 1600 photos in 600 x 400 groups
    OnePhotoOtherShape,   // 1600 x 1200 and 900 x 1600 photos in 600 x 400 groups
    OnePhotoTurned,       // 2400 x 1600 upright, stored on their side (tags 6 and 8)
    Wedding,              // the program's writer, as a generator's album
    NewAlbumTool,         // empty spreads
};

struct Row {
    const char* name;
    Made made;
};

QByteArray fileBytes(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

class AlbumsAsMade : public ::testing::TestWithParam<Row> {
protected:
    AlbumsAsMade() : app(*App::instance()) {}

    void SetUp() override
    {
        app.Event_Open();
        app.prefs->setValue("useSameFolder", "true");
        app.prefs->setValue("zeelas", "spreads");
        app.prefs->setValue("zeelasFormat", "jpg");
        DesktopOpen::setOpener([](const QUrl&) { return true; });
        app.createMainWindow();
        ASSERT_TRUE(waitFor([this] { return bool(app.wm); }));
        app.wm->resize(1600, 1000);
        QApplication::processEvents();
    }

    void TearDown() override { resetProgram(app); }

    QString shoot() const { return home.path() + QStringLiteral("/Shoot"); }

    // A photo `size` upright, stored for the orientation tag.
    QString photo(int number, QSize size, int orientation = 1)
    {
        QDir().mkpath(shoot());
        const QString file = shoot() + QStringLiteral("/photo%1.jpg").arg(number);
        EXPECT_TRUE(JpegFixtures::writeFile(
            file, JpegFixtures::orientedJpeg(AlbumTestParts::gradientPhoto(size.width(), size.height(), number),
                                             orientation)));
        return file;
    }

    // As tests/e2e/HandOverTest.cpp writes its albums: one group of one
    // photo on each spread, its crop the whole photo in the photo's pixels.
    QString writeOnePhotoASpread(const QList<QSize>& sizes, int spreads, const QList<int>& orientations = {1})
    {
        QList<QStringList> all;
        QString images;
        for (int s = 0; s < spreads; ++s) {
            const QSize size = sizes[s % sizes.size()];
            const QString file = photo(s, size, orientations[s % orientations.size()]);
            images += QStringLiteral("  <image path=\"%1\"/>\n").arg(file.toHtmlEscaped());
            all << QStringList{
                QStringLiteral("<zeelgroup height=\"400\" layoutCode=\"1/0\" left=\"100\" top=\"100\" width=\"600\" "
                               "UniqueId=\"g%1\"><layer pictureCropHeight=\"%3\" pictureCropLeft=\"0\" "
                               "pictureCropTop=\"0\" pictureCropWidth=\"%4\" zoomValue=\"100\" "
                               "pictureImagePath=\"%2\"/></zeelgroup>")
                    .arg(s)
                    .arg(file.toHtmlEscaped())
                    .arg(size.height())
                    .arg(size.width())};
        }
        spreadCount = spreads;
        const QString file = home.path() + QStringLiteral("/Albums/Long.Folvane");
        EXPECT_TRUE(AlbumTestParts::writeTextFile(file, AlbumTestParts::albumXml(1200, 600, all, images)));
        return file;
    }

    static LayerPtr photoLayer(const QString& file)
    {
        LayerPtr item = Layer::create();
        item->ImagePath = file;
        item->pictureCropLeft = 64;
        item->pictureCropTop = 43;
        item->pictureCropWidth = 1152;
        item->pictureCropHeight = 768;
        item->lockCrop = false;
        return item;
    }

    static ZeelGroupPtr groupOf(const QStringList& files, bool colourBox, double left, double top, double width)
    {
        ZeelGroupPtr g = ZeelGroup::create();
        g->t = std::make_shared<Template>();
        g->margin = 10;
        g->marginColor = Color{255, 255, 255, 0};
        g->transparentMargin = false;
        g->baseLayer = Layer::create();
        for (const QString& file : files)
            g->baseLayer->sublayers << photoLayer(file);
        if (colourBox) {
            LayerPtr box = Layer::create();
            box->ImagePath = Layer::kColorLayerMarker;
            box->colorpic = std::make_shared<ColorPicture>();
            box->colorpic->bgCol = Color{180, 60, 90, 0};
            box->colorpic->width = 600;
            box->colorpic->height = 400;
            box->pictureCropWidth = 600;
            box->pictureCropHeight = 400;
            g->baseLayer->sublayers << box;
        }
        g->LayoutCode = ModuleImage::getDefaultLayoutString(g->baseLayer->sublayers.size());
        g->setWidth(width);
        g->loadFullsizeTemplate();
        g->getOutputSizes(true);
        g->setHeight(g->baseLayer->Height);
        g->left = left;
        g->top = top;
        g->UniqueId = QStringLiteral("g%1x%2").arg(qint64(left)).arg(files.value(0).right(12));
        return g;
    }

    // As the editor's benchmark writes its wedding album: one to eight
    // photos a spread in one or two groups, a colour box in every third
    // spread, a text box in every fourth, a background in every tenth.
    QString writeWedding(int spreads)
    {
        QStringList photos;
        for (int i = 0; i < 6; ++i)
            photos << photo(i, QSize(1200, 800));
        PictureSource::install(
            [](const QString& path, const QString&, bool, const QString&, const PictureSource::PrintLoad&) {
                QImage shape(300, 200, QImage::Format_RGB32);
                shape.fill(Qt::gray);
                return std::optional<LoadedPicture>(LoadedPicture{shape, QString(), QByteArray(), path});
            },
            {});
        const int counts[] = {1, 3, 8, 2, 5, 4, 6, 2};
        // Written on the album's own size, as the program writes it.
        const OpenAlbum::StandIn own(OpenAlbum::Size{1200, 600, 0, 100});
        FolvaneProject album;
        album.setWidth(1200);
        album.setHeight(600);
        album.DPI = 100;
        album.Units = QStringLiteral("inches");
        int next = 0;
        for (int s = 0; s < spreads; ++s) {
            SpreadPtr spread = Spread::create();
            spread->vqp = &album;
            spread->Order = s;
            const int n = counts[s % std::size(counts)];
            QStringList files;
            for (int i = 0; i < n; ++i)
                files << photos.at(next++ % photos.size());
            const bool box = s % 3 == 1;
            if (n >= 4) {
                spread->ZeelGroups << groupOf(files.mid(0, n / 2), false, 25, 50, 550);
                spread->ZeelGroups << groupOf(files.mid(n / 2), box, 625, 50, 550);
            } else {
                spread->ZeelGroups << groupOf(files, box, 175, 50, 850);
            }
            if (s % 4 == 2) {
                auto text = std::make_shared<TextPicture>();
                text->textString = QStringLiteral("The first dance, %1").arg(s + 1);
                text->fontName = QStringLiteral("Helvetica");
                text->fontSize = 20;
                text->left = 50;
                text->top = 520;
                text->width = 500;
                text->height = 50;
                text->textcol = Color{40, 40, 40, 0};
                spread->txt << text;
            }
            if (s % 10 == 9) {
                spread->BGimage = photoLayer(photos.at((s * 7) % photos.size()));
                spread->BGimage->type = QStringLiteral("Background");
                spread->BGimage->opaqueness = 60;
                backgroundSpread = s;
            }
            album.Spreads << spread;
        }
        album.Images = photos;
        PictureSource::restoreDefaults();
        spreadCount = spreads;
        const QString file = home.path() + QStringLiteral("/Albums/Wedding.Folvane");
        QDir().mkpath(QFileInfo(file).absolutePath());
        QSaveFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(album.MapProjectToXML());
        EXPECT_TRUE(out.commit());
        return file;
    }

    QString writeNewAlbum()
    {
        NewAlbum::Request request;
        request.projectFile = home.path() + QStringLiteral("/Albums/Trial.Folvane");
        request.spreads = 4;
        QDir().mkpath(QFileInfo(request.projectFile).absolutePath());
        QString error;
        EXPECT_TRUE(NewAlbum::writeAlbum(request, error)) << error.toStdString();
        spreadCount = request.spreads;
        return request.projectFile;
    }

    QString write(Made made)
    {
        switch (made) {
        case Made::OnePhotoASpread:
            return writeOnePhotoASpread({QSize(2400, 1600)}, 6);
        case Made::OnePhotoOtherShape:
            return writeOnePhotoASpread({QSize(1600, 1200), QSize(900, 1600)}, 4);
        case Made::OnePhotoTurned:
            return writeOnePhotoASpread({QSize(2400, 1600)}, 4, {6, 8});
        case Made::Wedding:
            return writeWedding(12);
        case Made::NewAlbumTool:
            return writeNewAlbum();
        }
        return QString();
    }

    // The document without the album's identity, which a command may have
    // given it.
    static QByteArray withoutIdentity(const QByteArray& bytes)
    {
        static const QRegularExpression identity(QStringLiteral(" albumIdentity=\"[^\"]*\""));
        return QString::fromUtf8(bytes).remove(identity).toUtf8();
    }
    static QByteArray readAlone(const QString& file)
    {
        FolvaneProject read(file, true);
        EXPECT_TRUE(read.lastReadError.isEmpty()) << read.lastReadError.toStdString();
        DesignAsRead::workOut(read, FolvaneProject::settingsNow());
        const OpenAlbum::StandIn own(OpenAlbum::Size{read.Width(), read.Height(), read.Trim, read.DPI});
        return read.documentBytes(false);
    }

    FolvaneProject* album() const { return app.wm->currentProject.get(); }
    ccZeel* editor() const { return app.wm->CCZeel1(); }
    QByteArray bytes() const { return album()->documentBytes(false); }

    int saveQuestions(int from = 0) const
    {
        int n = 0;
        for (const QString& text : answers.askedTexts().mid(from))
            n += text.contains(QStringLiteral("save the current project"));
        return n;
    }

    // Open Recent, as the File menu gives it; the close of the album before
    // answered "Don't Save" when it asks.
    void open(const QString& file)
    {
        if (album()) {
            answers.pushButton(1);
            app.wm->CloseProject()->trigger();
            ASSERT_FALSE(album());
            answers.clear();
        }
        app.wm->OpenRecentProject(file);
        ASSERT_TRUE(album());
        ASSERT_EQ(album()->Spreads.size(), spreadCount);
        ASSERT_TRUE(waitForEditorAtRest(editor()));
    }

    void pageThrough()
    {
        for (int s = 1; s < spreadCount; ++s) {
            emit editor()->WQButtonIconNext()->Action();
            ASSERT_TRUE(waitForEditorAtRest(editor()));
        }
        for (int s = spreadCount - 2; s >= 0; --s) {
            emit editor()->WQButtonIconPrevious()->Action();
            ASSERT_TRUE(waitForEditorAtRest(editor()));
        }
        ASSERT_EQ(editor()->currentSpread->Order, 0);
    }

    void zeel(const QString& file)
    {
        AlbumTestParts::zeelAndKeep(*app.wm, file, QStringLiteral("Zeeled %1").arg(++runs), answers);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<WindowZeelProgress*>(widget))
                progress->close();
        ASSERT_TRUE(waitForEditorAtRest(editor()));
    }

    // Export Used Images, as the strip's menu gives it, to its end.
    void exportUsed()
    {
        const int asked = int(answers.askedTexts().size());
        editor()->ImageBrowser1_ContextualMenuAction(editor()->ImageBrowser1(), QStringLiteral("Export Used Images"));
        ASSERT_TRUE(waitFor([&] { return !editor()->exportingUsedImages() && answers.askedTexts().size() > asked; }));
        ASSERT_TRUE(waitForEditorAtRest(editor()));
    }

    void chooseIn(ZSPopup* popup, const QString& text)
    {
        MenuPopUp::setTestHook([text](QMenu& menu) -> QAction* {
            for (QAction* action : menu.actions())
                if (action->text() == text)
                    return action;
            return nullptr;
        });
        QTest::mouseClick(popup, Qt::LeftButton);
        MenuPopUp::setTestHook({});
    }

    QByteArray changeAlbumSize()
    {
        WindowMain* window = app.wm;
        app.wm->FileChangeAlbumSize()->trigger();
        auto* dialog = window->findChild<WindowResizeAlbum*>();
        EXPECT_TRUE(dialog);
        if (!dialog)
            return QByteArray();
        dialog->ZSButtonPicturePreset_Action();
        auto* resize = qobject_cast<CCPresetAlbum*>(dialog->CCPresetAlbum1());
        EXPECT_TRUE(resize);
        chooseIn(resize->ZSPopupAlbumCompanies(), QStringLiteral("Artsy Couture"));
        chooseIn(resize->ZSPopupAlbumSizes(), QStringLiteral("12x12"));
        answers.pushYes();
        QTest::mouseClick(resize->ZSButtonPictureOK(), Qt::LeftButton);
        EXPECT_EQ(window->currentProject->Width(), 7200);
        EXPECT_TRUE(waitForEditorAtRest(editor()));
        return bytes();
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
    int spreadCount = 0;
    int backgroundSpread = -1;
    int runs = 0;
};

TEST_P(AlbumsAsMade, OnlyLookingChangesNothingAndCommandsDoNotDependOnIt)
{
    const QString file = write(GetParam().made);
    const QByteArray original = fileBytes(file);
    QByteArray read = readAlone(file);

    // Right after opening: no question, the read; a resize from there.
    ASSERT_NO_FATAL_FAILURE(open(file));
    EXPECT_EQ(difference(bytes(), read), std::string()) << "opening changed the document";
    EXPECT_FALSE(album()->hasUnsavedChanges()) << "a save question right after opening";
    const QByteArray resizedUndrawn = changeAlbumSize();

    // Open again, and only look.
    ASSERT_NO_FATAL_FAILURE(open(file));
    ASSERT_NO_FATAL_FAILURE(pageThrough());
    EXPECT_EQ(difference(bytes(), read), std::string()) << "paging changed the document";
    EXPECT_FALSE(album()->hasUnsavedChanges()) << "a save question after paging";
    ASSERT_NO_FATAL_FAILURE(zeel(file));
    EXPECT_EQ(difference(bytes(), read), std::string()) << "a zeel changed the document";
    EXPECT_FALSE(album()->hasUnsavedChanges()) << "a save question after a zeel";
    if (!album()->Images.isEmpty()) {
        ASSERT_NO_FATAL_FAILURE(exportUsed());
        EXPECT_FALSE(album()->hasUnsavedChanges()) << "a save question after Export Used Images";
        // The export writes nothing of the album: a file that held no
        // identity is known by the one made from the file itself.
        EXPECT_EQ(fileBytes(file), original) << "Export Used Images wrote the album's file";
        EXPECT_FALSE(album()->fileHoldsIdentity());
    }
    // Save writes what the read would write (and the identity the export's
    // record knows the album by, and the frame record of each photo judged
    // the one its design was made with); for a file of the program's own
    // writer, the file as it was.
    app.wm->SaveProject()->trigger();
    ASSERT_TRUE(waitForEditorAtRest(editor()));
    if (!album()->Images.isEmpty())
        EXPECT_TRUE(album()->fileHoldsIdentity()) << "the save did not carry on what the record knows";
    if (GetParam().made == Made::Wedding)
        EXPECT_EQ(difference(withoutFrames(withoutIdentity(fileBytes(file)), original), original), std::string())
            << "Save rewrote an album only looked at";
    const QByteArray saved = fileBytes(file);
    EXPECT_EQ(difference(withoutFrames(withoutIdentity(readAlone(file)), withoutIdentity(read)), withoutIdentity(read)),
              std::string())
        << "the saved file reads as another album";
    read = readAlone(file);
    EXPECT_EQ(difference(bytes(), read), std::string()) << "the album saved is not the file it wrote";

    // An edit on the spread with a background (or the first, where none
    // has one), then Undo: the design the save found, with the records it
    // wrote.
    const int edited = backgroundSpread >= 0 ? backgroundSpread : album()->Spreads.at(0)->ZeelGroups.isEmpty() ? -1 : 0;
    if (edited >= 0) {
        editor()->loadFolvaneProjectCurrentSpread(edited, true);
        ASSERT_TRUE(waitForEditorAtRest(editor()));
        const qint64 before = editor()->currentSpread->CurrentStateIndex;
        for (const ZeelGroupPtr& group : editor()->currentSpread->ZeelGroups)
            group->selected = true;
        editor()->KeyHandler(QStringLiteral("+"));
        ASSERT_TRUE(waitForEditorAtRest(editor()));
        ASSERT_GT(editor()->currentSpread->CurrentStateIndex, before) << "the edit recorded nothing";
        EXPECT_NE(difference(bytes(), read), std::string()) << "the edit changed nothing";
        while (editor()->currentSpread->CurrentStateIndex > before) {
            app.wm->EditUndo()->trigger();
            ASSERT_TRUE(waitForEditorAtRest(editor()));
        }
        EXPECT_EQ(difference(bytes(), read), std::string()) << "Undo did not give the read back";
        EXPECT_FALSE(album()->hasUnsavedChanges()) << "a save question after edit and Undo";
        editor()->loadFolvaneProjectCurrentSpread(0, true);
        ASSERT_TRUE(waitForEditorAtRest(editor()));
    }

    // Close: no question.
    const int asked = int(answers.askedTexts().size());
    app.wm->CloseProject()->trigger();
    EXPECT_FALSE(album()) << "the album stayed open";
    EXPECT_EQ(saveQuestions(asked), 0) << answers.askedTexts().mid(asked).join(" | ").toStdString();
    EXPECT_EQ(difference(fileBytes(file), saved), std::string());

    // The resize after paging gives what it gave right after opening.
    ASSERT_NO_FATAL_FAILURE(open(file));
    ASSERT_NO_FATAL_FAILURE(pageThrough());
    const QByteArray resizedDrawn = changeAlbumSize();
    EXPECT_EQ(difference(withoutFrames(withoutIdentity(resizedDrawn), resizedUndrawn), withoutIdentity(resizedUndrawn)),
              std::string())
        << "Change Album Size gives another album once the spreads were drawn";
}

const Row kRows[] = {
    {"OnePhotoASpread", Made::OnePhotoASpread},
    {"OnePhotoOtherShape", Made::OnePhotoOtherShape},
    {"OnePhotoTurned", Made::OnePhotoTurned},
    {"Wedding", Made::Wedding},
    {"NewAlbumTool", Made::NewAlbumTool},
};

INSTANTIATE_TEST_SUITE_P(Rows, AlbumsAsMade, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace
