#include "EditorTestSupport.h"

#include <QApplication>
#include <QDir>

// Writes the editor panel at its default size for review.
TEST_F(EditorFixture, WritesThePanelPicture)
{
    openPanel();
    QApplication::processEvents();
    const QImage picture = panel->grab().toImage();
    ASSERT_EQ(picture.size(), QSize(1001, 569) * panel->devicePixelRatioF());
    QDir().mkpath(QStringLiteral(EDITOR_PICTURES_DIR));
    const QString path = QStringLiteral(EDITOR_PICTURES_DIR "/ccZeel.png");
    ASSERT_TRUE(picture.save(path));
    EXPECT_TRUE(QFileInfo::exists(path));

    panel->setRightPanelState("tools");
    QApplication::processEvents();
    ASSERT_TRUE(panel->grab().toImage().save(QStringLiteral(EDITOR_PICTURES_DIR "/ccZeel-tools.png")));
}
