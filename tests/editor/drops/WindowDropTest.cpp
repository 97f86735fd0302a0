// Tried as a user would: an album saved at test time is opened in the main
// window and a folder of photos is dropped on the editor's canvas.
#include "support/ScriptedAnswers.h"

#include "app/AppContext.h"
#include "editor/ccZeel.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/OpenAlbum.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class WindowDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedPrefs = appContext().prefs;
        prefs = std::make_unique<Preferences>();
        appContext().prefs = prefs.get();
        // As the application wires it at start: the open album is the main
        // window's, and groups measure themselves against it.
        m_savedAlbum = appContext().currentProject;
        appContext().currentProject = [this] { return window ? window->currentProject.get() : nullptr; };
        OpenAlbum::install([]() -> std::optional<OpenAlbum::Size> {
            FolvaneProject* album = appContext().currentProject();
            if (!album)
                return std::nullopt;
            return OpenAlbum::Size{album->Width(), album->Height(), album->Trim, album->DPI};
        });
    }
    void TearDown() override
    {
        window.reset();
        OpenAlbum::install({});
        appContext().currentProject = m_savedAlbum;
        appContext().prefs = m_savedPrefs;
    }

    QString writeAlbum()
    {
        FolvaneProject album;
        album.Name = QStringLiteral("Shoot");
        album.setWidth(1200);
        album.setHeight(400);
        album.DPI = 300;
        SpreadPtr spread = Spread::create();
        spread->vqp = &album;
        album.Spreads << spread;
        album.vqp = QDir(dir.path()).filePath(QStringLiteral("Shoot.Folvane"));
        EXPECT_TRUE(album.save(false, QString()));
        return album.vqp;
    }

    QTemporaryDir dir;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<WindowMain> window;
    ScriptedAnswers answers;

private:
    Preferences* m_savedPrefs = nullptr;
    std::function<FolvaneProject*()> m_savedAlbum;
};

TEST_F(WindowDropTest, AFolderDroppedOnTheRightThirdBecomesAGroupOnTheRightPage)
{
    const QString photos = QDir(dir.path()).filePath(QStringLiteral("photos"));
    QDir().mkpath(photos);
    for (int i = 0; i < 3; ++i) {
        QImage picture(90, 60, QImage::Format_RGB32);
        picture.fill(QColor(40 * i, 120, 200));
        ASSERT_TRUE(picture.save(QDir(photos).filePath(QStringLiteral("p%1.jpg").arg(i)), "JPG"));
    }
    const QString file = writeAlbum();
    window = std::make_unique<WindowMain>(nullptr);
    window->show();
    QApplication::processEvents();
    window->OpenRecentProject(file);
    QApplication::processEvents();
    ccZeel* editor = window->CCZeel1();
    const SpreadPtr spread = editor->currentSpread;
    ASSERT_TRUE(spread);
    ASSERT_GT(spread->spreadRTWidth, 0);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(photos)});
    const QPoint at(static_cast<int>(spread->spreadRTLeft + spread->spreadRTWidth * 5 / 6),
                    static_cast<int>(spread->spreadRTTop + spread->spreadRTHeight / 2));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->CanvasPreview(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->CanvasPreview(), &move);
    EXPECT_EQ(spread->dropZone, QStringLiteral("east coast"));
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->CanvasPreview(), &drop);

    EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join('|').toStdString();
    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    const ZeelGroup& group = *spread->ZeelGroups.first();
    EXPECT_EQ(group.baseLayer->sublayers.size(), 3);
    EXPECT_EQ(group.LayoutCode, QStringLiteral("1/2")) << "the design nearest the page's shape";
    EXPECT_GE(group.left, 600) << "on the right page";
    EXPECT_GT(group.runTimeWidth(), 0) << "drawn on the canvas";
    EXPECT_EQ(editor->currentZG, spread->ZeelGroups.first());
    EXPECT_EQ(spread->History.at(spread->History.lastIndex())->Description, QStringLiteral("Add item to spread"));
    // The files joined the album's images through the strip.
    EXPECT_EQ(window->currentProject->Images.size(), 3);
    EXPECT_EQ(editor->ImageBrowser1()->cellCount(), 3);
}

} // namespace
