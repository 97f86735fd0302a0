// The Output pane's sharpening button: the settings window steps aside for
// a new preview and comes back when it closes.
#include "support/Patience.h"
#include "PreviewFixture.h"

#include "output/prefs/CCPrefOutput.h"
#include "output/preview/WindowPreview.h"
#include "widgets/ZSButtonPicture.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

class SharpeningButtonTest : public PreviewFixture {};

TEST_F(SharpeningButtonTest, HidesTheSettingsWhileThePreviewIsUp)
{
    QWidget settings;
    auto* pane = new CCPrefOutput(&settings);
    settings.show();
    ZSButtonPicture* button = pane->ZSButtonPictureConfigSharpening();
    EXPECT_FALSE(button->pictureUp.isNull());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(settings.isVisible());
    QPointer<WindowPreview> preview;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<WindowPreview*>(w))
            preview = p;
    ASSERT_FALSE(preview.isNull());
    EXPECT_TRUE(preview->WithParent);
    EXPECT_TRUE(preview->isVisible());
    preview->close();
    EXPECT_TRUE(settings.isVisible());
    EXPECT_TRUE(waitFor([&] { return preview.isNull(); }, Patience::kMs));
}

TEST_F(SharpeningButtonTest, TheSettingsComeBackWhereTheyStood)
{
    // A dialog shown anew centres itself on its parent: after the main
    // window moved, the settings would come back somewhere else.
    QWidget main;
    main.setGeometry(100, 100, 1000, 700);
    main.show();
    QDialog settings(&main);
    settings.resize(400, 300);
    auto* pane = new CCPrefOutput(&settings);
    settings.show();
    QApplication::processEvents();
    const QPoint stood = settings.pos();
    main.move(260, 180);
    QApplication::processEvents();

    QTest::mouseClick(pane->ZSButtonPictureConfigSharpening(), Qt::LeftButton, {}, QPoint(10, 10));
    QPointer<WindowPreview> preview;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<WindowPreview*>(w))
            preview = p;
    ASSERT_FALSE(preview.isNull());
    preview->close();
    QApplication::processEvents();
    EXPECT_TRUE(settings.isVisible());
    EXPECT_EQ(settings.pos(), stood);
    EXPECT_TRUE(waitFor([&] { return preview.isNull(); }, Patience::kMs));
}
