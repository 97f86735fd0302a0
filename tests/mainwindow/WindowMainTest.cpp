// The main window holding the editor, tried as a user would: an album made
// and saved at test time is opened, shown in the editor and zeeled.
#include "support/ScriptedAnswers.h"

#include "app/AppContext.h"
#include "app/FileTypes.h"
#include "editor/ccZeel.h"
#include "mainwindow/SpreadPointer.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/WindowMainHost.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "output/WindowZeelProgress.h"
#include "output/ZeelDriver.h"
#include "prefs/Preferences.h"
#include "widgets/ZSButtonPicture.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records the first-run tips the window asks the application for.
class TipRecordingHost : public WindowMainHost {
public:
    struct Tip {
        QPoint at;
        QString heading, text, arrow;
        int number;
    };
    bool isOpeningHandedOverProject() const override { return false; }
    void deleteAutoSave(bool) override {}
    void mainWindowOpened(WindowMain*) override {}
    void showFirstRunTip(int x, int y, const QString& heading, const QString& text, const QString& arrow,
                         const QString&, const QString&, int tip) override
    {
        tips.append({QPoint(x, y), heading, text, arrow, tip});
    }
    QList<Tip> tips;
};

const QColor kColours[] = {QColor(200, 30, 40), QColor(30, 160, 60), QColor(40, 60, 190)};

class WindowMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedPrefs = appContext().prefs;
        prefs = std::make_unique<Preferences>();
        appContext().prefs = prefs.get();
    }
    void TearDown() override
    {
        window.reset();
        appContext().prefs = m_savedPrefs;
    }

    // Writes an album of three coloured spreads (96 x 32 pixels at 300 dpi)
    // with the project writer and answers its path.
    QString writeAlbum(const QString& name)
    {
        FolvaneProject album;
        album.Name = name;
        album.setWidth(96);
        album.setHeight(32);
        album.DPI = 300;
        for (int i = 0; i < 3; ++i) {
            SpreadPtr spread = Spread::create();
            spread->vqp = &album;
            spread->Order = i;
            spread->bgColor = Color::fromQColor(kColours[i]);
            album.Spreads << spread;
        }
        album.vqp = QDir(dir.path()).filePath(name + QStringLiteral(".Folvane"));
        EXPECT_TRUE(album.save(false, QString()));
        return album.vqp;
    }

    void openWindow(WindowMainHost* host = nullptr)
    {
        window = std::make_unique<WindowMain>(host);
        window->show();
        QApplication::processEvents();
    }

    QRect contentArea() const
    {
        const QWidget* content = window->centralWidget();
        return QRect(0, 81, content->width(), content->height() - 81);
    }

    QTemporaryDir dir;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<WindowMain> window;
    ScriptedAnswers answers;

private:
    Preferences* m_savedPrefs = nullptr;
};

TEST_F(WindowMainTest, OpensAnAlbumIntoTheEditorAndFollowsResizes)
{
    const QString file = writeAlbum(QStringLiteral("Holiday"));
    openWindow();
    ccZeel* editor = window->CCZeel1();
    EXPECT_FALSE(editor->isVisible()); // no album yet
    EXPECT_EQ(editor->parentWindow, window.get());

    window->OpenRecentProject(file);
    ASSERT_TRUE(window->currentProject);
    EXPECT_EQ(window->currentProject->Spreads.size(), 3);
    EXPECT_EQ(editor->ZSPopupSpreads()->Options.size(), 3);
    EXPECT_EQ(editor->currentSpread, window->currentProject->Spreads[0]);
    EXPECT_EQ(window->ccState, "Folvane");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->geometry(), contentArea());
    EXPECT_EQ(prefs->getRecentProjects().value(0), QFileInfo(file).absoluteFilePath());

    // The canvas shows the first spread: its colour fills the picture's middle.
    const QImage& picture = editor->currentPreviewPicture;
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2).rgb(), kColours[0].rgb());
    QImage screen(editor->CanvasPreview()->size(), QImage::Format_RGB32);
    editor->CanvasPreview()->render(&screen);
    const QPointF middle(editor->currentSpread->spreadRTLeft + picture.width() / 4.0,
                         editor->currentSpread->spreadRTTop + picture.height() / 2.0);
    EXPECT_EQ(screen.pixelColor(middle.toPoint()).rgb(), kColours[0].rgb());

    for (const QSize size : {QSize(1500, 900), QSize(1300, 700)}) {
        window->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(editor->geometry(), contentArea()) << size.width();
    }
    // The editor's canvas keeps its distances to the panel's edges.
    EXPECT_EQ(editor->width() - editor->CanvasPreview()->geometry().right(),
              ccZeel::DesignWidth - (40 + 605 - 1));

    window->close();
    EXPECT_EQ(prefs->getValue("windowwidth").toInt(), window->width());
}

TEST_F(WindowMainTest, SpreadButtonsStepThroughTheAlbumAndBeepAtItsEnds)
{
    openWindow();
    window->OpenRecentProject(writeAlbum(QStringLiteral("Steps")));
    ccZeel* editor = window->CCZeel1();
    int beeps = 0;
    QObject::connect(editor, &ccZeel::beep, [&] { ++beeps; });
    const auto& spreads = window->currentProject->Spreads;

    emit editor->WQButtonIconPrevious()->Action();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(editor->currentSpread, spreads[0]);
    for (int i = 1; i <= 3; ++i)
        emit editor->WQButtonIconNext()->Action();
    EXPECT_EQ(editor->currentSpread, spreads[2]);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(editor->ZSPopupSpreads()->CurrentText(), "Spread 3");
    const QImage& picture = editor->currentPreviewPicture;
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2).rgb(), kColours[2].rgb());
    EXPECT_EQ(prefs->getValue("PrevSpread").toString(), "1");
}

TEST_F(WindowMainTest, ZeelButtonRendersTheSavedAlbumIntoItsFolder)
{
    prefs->setValue("useSameFolder", "true");
    prefs->setValue("zeelas", "spreads");
    const QString file = writeAlbum(QStringLiteral("Tiny"));
    openWindow();
    window->OpenRecentProject(file);
    ccZeel* editor = window->CCZeel1();

    editor->inMouseDown = true; // a gesture in progress: nothing starts
    emit editor->WQButtonZeel()->Action();
    EXPECT_FALSE(window->zeelDriver()->running());
    EXPECT_EQ(prefs->getValue("ZeelButtonCounter").toString(), "");
    editor->inMouseDown = false;

    emit editor->WQButtonZeel()->Action();
    EXPECT_EQ(prefs->getValue("ZeelButtonCounter").toString(), "1");
    EXPECT_TRUE(window->zeelATronEntireProcessList());
    // Closing is refused while the run lasts.
    EXPECT_FALSE(window->close());
    while (window->zeelATronEntireProcessList())
        QApplication::processEvents(QEventLoop::AllEvents, 20);

    const QDir out(QDir(dir.path()).filePath("Tiny Zeeled!"));
    const QStringList files = out.entryList({"*.jpg"}, QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), 3) << files.join(", ").toStdString();
    EXPECT_FALSE(editor->currentPreviewPicture.isNull()); // redrawn after the run
}

TEST_F(WindowMainTest, ClosingTheProgressWindowPointsTheTipAtTheCogButton)
{
    prefs->setValue("useSameFolder", "true");
    const QString file = writeAlbum(QStringLiteral("Tiny"));
    TipRecordingHost host;
    openWindow(&host);
    window->OpenRecentProject(file);
    ccZeel* editor = window->CCZeel1();
    emit editor->WQButtonZeel()->Action();
    WindowZeelProgress* progress = window->zeelDriver()->window();
    ASSERT_NE(progress, nullptr);
    while (window->zeelATronEntireProcessList())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    host.tips.clear(); // whatever else the editor offered meanwhile
    progress->openFolder = [](const QString&) {};

    emit progress->ZSButtonPictureOpenFiles()->Action(); // the done view closes after opening
    ASSERT_EQ(host.tips.size(), 1);
    const TipRecordingHost::Tip& tip = host.tips.first();
    const ZSButtonPicture* cog = editor->WQButtonConfigureZeel();
    const QPoint cogTop = cog->mapTo(window.get(), QPoint(0, 0));
    EXPECT_EQ(tip.at, window->geometry().topLeft() + QPoint(cogTop.x() + cog->width() / 2, cogTop.y()));
    EXPECT_EQ(tip.heading, "Cog Icon");
    EXPECT_EQ(tip.text,
              "Zeel as spreads, pages, first and last as pages with the rest as spreads, this spread or the whole album.");
    EXPECT_EQ(tip.arrow, "SE");
    EXPECT_EQ(tip.number, 8);
}

TEST_F(WindowMainTest, ZeelButtonAsksForAFirstSave)
{
    openWindow();
    auto album = std::make_shared<FolvaneProject>();
    album->Name = QStringLiteral("Unsaved");
    album->Spreads << Spread::create();
    window->currentProject = album;
    window->CCZeel1()->LoadFolvaneProject();
    emit window->CCZeel1()->WQButtonZeel()->Action();
    EXPECT_EQ(answers.askedTexts(), QStringList({"Please save the current Album before Zeeling"}));
    EXPECT_FALSE(window->zeelDriver()->running());
}

TEST_F(WindowMainTest, SpreadPointerIsMinusOneWithoutEditorSpread)
{
    EXPECT_EQ(Globals::spreadMouseX(nullptr, QPoint(10, 10)), -1);
    openWindow();
    EXPECT_EQ(Globals::spreadMouseY(window.get(), QPoint(10, 10)), -1); // no album, no spread

    window->OpenRecentProject(writeAlbum(QStringLiteral("Pointer")));
    ccZeel* editor = window->CCZeel1();
    editor->currentSpread->spreadRTLeft = 12.5;
    editor->currentSpread->spreadRTTop = 20;
    const QPoint canvas = window->centralWidget()->mapToGlobal(editor->pos() + editor->CanvasPreview()->pos());
    EXPECT_EQ(Globals::spreadMouseX(window.get(), canvas + QPoint(22, 0)), 9);  // 9.5 cut toward zero
    EXPECT_EQ(Globals::spreadMouseY(window.get(), canvas + QPoint(0, 27)), 7);
    EXPECT_EQ(Globals::spreadMouseX(window.get(), canvas), -12); // left of the picture: not clamped
}

TEST(FileTypes, FiltersAndMatches)
{
    EXPECT_EQ(FileTypes1::FolvaneProject().filter(), "FolvaneProject (*.Folvane *.folvane *.FOLVANE)");
    EXPECT_EQ(FileTypes1::SpecialFolder().filter(), "special/folder");
    EXPECT_TRUE(FileTypes1::Jpeg().matches("/a/B.JPG"));
    EXPECT_FALSE(FileTypes1::Jpeg().matches("/a/b.png"));
    EXPECT_EQ(FileTypes1::All().size(), 4);
}

} // namespace
