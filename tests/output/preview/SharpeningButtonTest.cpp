// The Output pane's sharpening button: the settings window steps aside for
// a new preview and comes back when it closes.
#include "PreviewFixture.h"

#include "output/prefs/CCPrefOutput.h"
#include "output/preview/WindowPreview.h"
#include "widgets/ZSButtonPicture.h"

#include <QApplication>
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
    EXPECT_TRUE(waitFor([&] { return preview.isNull(); }, 2000));
}
