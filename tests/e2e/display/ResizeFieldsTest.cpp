// The change of album size shows the open album's size whole in its fields
// on a real display, with the fonts the desktop gives: an album of
// 7087 x 2362 pixels at 300 dpi in millimetres reads 300.0163 x 199.9827,
// and each text fits the room its field gives text.
#include "../AlbumTestParts.h"
#include "../ProgramReset.h"
#include "RealDisplay.h"

#include "albums/CCCustomAlbum.h"
#include "albums/WindowResizeAlbum.h"
#include "mainwindow/WindowMain.h"
#include "prefs/Preferences.h"
#include "suppliers/SupplierPreferences.h"
#include "shell/App.h"
#include "support/TempHome.h"
#include "widgets/controls/CCTextField.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class ResizeFields : public ::testing::Test {
protected:
    ResizeFields() : app(*App::instance()) {}
    void SetUp() override { ASSERT_TRUE(RealDisplay::present()) << "runs on a real display only (tests/support/real-display)"; }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != app.wm.data() && w->isVisible())
                w->close();
        resetProgram(app);
    }

    TempHome home;
    App& app;
};

// The width the field gives its text: its contents less the text margins
// and the two pixels the field keeps free at each side.
int roomForText(const QLineEdit* edit)
{
    return edit->contentsRect().marginsRemoved(edit->textMargins()).width() - 4;
}

} // namespace

TEST_F(ResizeFields, TheAlbumsSizeShowsWholeInItsFields)
{
    app.Event_Open();
    QString xml = AlbumTestParts::albumXml(7087, 2362, {{}});
    xml.replace(QStringLiteral("units=\"inches\""), QStringLiteral("units=\"mm\""));
    xml.replace(QStringLiteral("dpi=\"100\""), QStringLiteral("dpi=\"300\""));
    xml.replace(QStringLiteral("albumCompany=\"\""), QStringLiteral("albumCompany=\"Custom\""));
    const QString file = home.path() + QStringLiteral("/Albums/Jones.Folvane");
    ASSERT_TRUE(AlbumTestParts::writeTextFile(file, xml));
    app.createMainWindow();
    ASSERT_TRUE(RealDisplay::waitFor([this] { return app.wm && app.wm->isVisible() && app.wm->startupDone(); }));
    WindowMain* window = app.wm;
    window->OpenRecentProject(file);
    ASSERT_TRUE(window->currentProject);

    window->FileChangeAlbumSize()->trigger();
    WindowResizeAlbum* resize = nullptr;
    ASSERT_TRUE(RealDisplay::waitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* typed = qobject_cast<WindowResizeAlbum*>(w); typed && typed->isVisible())
                resize = typed;
        return resize && RealDisplay::waitForTheKeyboard(resize);
    }));
    CCCustomAlbum* form = resize->CCCustomAlbum1();
    ASSERT_TRUE(form->isVisible()) << "a custom album opens on the custom pane";
    EXPECT_NE(QApplication::platformName(), QStringLiteral("offscreen"));

    const std::pair<CCTextFieldSmall*, const char*> fields[] = {
        {form->TextFieldWidth(), "300.0163"}, {form->TextFieldHeight(), "199.9827"}, {form->TextFieldDPI(), "300"}};
    for (const auto& [field, shown] : fields) {
        QLineEdit* edit = field->TextField1();
        SCOPED_TRACE(shown);
        EXPECT_EQ(edit->text(), QString::fromLatin1(shown));
        // The text and the caret after it.
        const int advance = edit->fontMetrics().horizontalAdvance(edit->text()) + 1;
        EXPECT_LE(advance, roomForText(edit))
            << edit->text().toStdString() << " is cut in its field: " << advance << " pixels of text in "
            << roomForText(edit) << ", font " << edit->font().toString().toStdString();
    }
    // The fields keep clear of the "X" and the unit pop-up beside them.
    EXPECT_LT(form->TextFieldWidth()->geometry().right(), form->findChild<QWidget*>("LabelWidthUnits11111")->x());
    EXPECT_LT(form->TextFieldHeight()->geometry().right(), form->ZSPopupUnits()->x());
}
