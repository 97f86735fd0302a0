#include "support/Patience.h"
#include "SettingsUiFixture.h"

#include "prefs/ui/CCPrefGeneral.h"
#include "prefs/ui/SettingsCommands.h"
#include "prefs/ui/WindowSettings.h"
#include "prefs/ui/ccPreferences.h"
#include "widgets/WQRectangle.h"
#include "widgets/ZSButtonPicture.h"
#include "support/FullDisk.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cerrno>

TEST_F(SettingsUiTest, GeneralPaneLoadsAndSavesItsTwoKeys)
{
    struct Case {
        const char* stored; // "" for absent
        Qt::CheckState state;
        const char* written;
    };
    const Case cases[] = {{"", Qt::Unchecked, "0"}, {"1", Qt::Checked, "1"}, {"2", Qt::PartiallyChecked, "2"},
                          {"7", Qt::Unchecked, "0"}};
    for (const Case& c : cases) {
        if (*c.stored)
            prefs->setValue("NotifyZeel", c.stored);
        else
            prefs->DeleteValue("NotifyZeel");
        prefs->setValue("CheckForUpdates", "1");
        CCPrefGeneral pane;
        EXPECT_EQ(pane.CheckBoxZeelNotify()->checkState(), c.state) << c.stored;
        EXPECT_EQ(pane.CheckBoxCheckForUpdates()->checkState(), Qt::Checked);
        EXPECT_EQ(pane.CheckBoxMultiNotify()->checkState(), Qt::Checked); // unbound boxes stay ticked
        // Only the bound boxes can be changed.
        EXPECT_TRUE(pane.CheckBoxZeelNotify()->isVisibleTo(&pane));
        EXPECT_TRUE(pane.CheckBoxZeelNotify()->isEnabled());
        EXPECT_TRUE(pane.CheckBoxCheckForUpdates()->isEnabled());
        EXPECT_FALSE(pane.CheckBoxMultiNotify()->isEnabled());
        pane.SaveGeneralPrefs();
        EXPECT_EQ(prefs->getValue("NotifyZeel").toString(), c.written) << c.stored;
        EXPECT_EQ(prefs->getValue("CheckForUpdates").toString(), "1");
    }
}

TEST_F(SettingsUiTest, FrameShowsTheNamedPane)
{
    ccPreferences frame;
    frame.show();
    ASSERT_TRUE(frame.CCPrefOutput1());

    frame.SetCCState(); // empty state: no pane, panel and heading lined up
    EXPECT_FALSE(frame.CCPrefOutput1()->isVisibleTo(&frame));
    EXPECT_FALSE(frame.CCPrefGeneral1()->isVisibleTo(&frame));
    EXPECT_EQ(frame.Rectangle2()->x(), 400);
    EXPECT_EQ(frame.Canvas2()->x(), 145);

    frame.ccState = "output";
    frame.SetCCState();
    EXPECT_TRUE(frame.CCPrefOutput1()->isVisibleTo(&frame));
    EXPECT_EQ(frame.CCPrefOutput1()->pos(), QPoint(100, 106));

    // A size change centres both panes and puts the panel beside the General pane.
    frame.setPlaced();
    frame.resize(690, 652);
    EXPECT_EQ(frame.CCPrefOutput1()->x(), -2); // (690 - 695) / 2 cut toward zero
    EXPECT_EQ(frame.CCPrefGeneral1()->x(), (690 - frame.CCPrefGeneral1()->width()) / 2);
    EXPECT_EQ(frame.Rectangle2()->x(), frame.CCPrefGeneral1()->x() + 164);

    // The General pane is shown usable, on the panel that frames it, and
    // stays so through a size change.
    frame.resize(895, 652);
    frame.ccState = "General";
    frame.SetCCState();
    EXPECT_TRUE(frame.CCPrefGeneral1()->isVisibleTo(&frame));
    EXPECT_TRUE(frame.CCPrefGeneral1()->isEnabled());
    EXPECT_FALSE(frame.CCPrefOutput1()->isVisibleTo(&frame));
    EXPECT_EQ(frame.CCPrefGeneral1()->geometry(), QRect(109, 106, 677, 440));
    EXPECT_EQ(frame.Rectangle2()->geometry(), QRect(109, 106, 677, 512));
    frame.resize(850, 652);
    EXPECT_EQ(frame.CCPrefGeneral1()->geometry(), QRect(86, 106, 677, 440));
    EXPECT_EQ(frame.Rectangle2()->geometry(), QRect(86, 106, 677, 512));
}

// The settings command as the application gives it today: no Output pane.
TEST_F(SettingsUiTest, WithoutAnOutputPaneTheWindowShowsTheGeneralPane)
{
    settingsServices().makeOutputPane = {};
    WindowSettings* window = SettingsCommands::showSettings();
    ccPreferences* frame = window->ccPreferences1();
    ASSERT_FALSE(frame->CCPrefOutput1());
    EXPECT_EQ(frame->ccState, "Output");

    CCPrefGeneral* pane = frame->CCPrefGeneral1();
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(pane->CheckBoxZeelNotify()->isVisible());
    EXPECT_TRUE(pane->CheckBoxZeelNotify()->isEnabled());
    EXPECT_TRUE(pane->CheckBoxCheckForUpdates()->isVisible());
    // Every control the pane lays out inside itself lies in the window and
    // is not covered by the buttons.
    const QRect page = frame->rect();
    for (QWidget* button : {static_cast<QWidget*>(frame->ZSButtonPicture2()),
                            static_cast<QWidget*>(frame->ZSButtonPictureCancel())}) {
        EXPECT_TRUE(button->isVisible());
        const QRect onPage(button->mapTo(frame, QPoint(0, 0)), button->size());
        EXPECT_TRUE(window->rect().contains(onPage)) << onPage.x() << "," << onPage.y();
        EXPECT_FALSE(QRect(pane->mapTo(frame, QPoint(0, 0)), pane->size()).intersects(onPage));
        // A click there reaches the button, not the pane above the panel.
        EXPECT_EQ(frame->childAt(onPage.center()), button);
    }
    for (QCheckBox* box : {pane->CheckBoxZeelNotify(), pane->CheckBoxCheckForUpdates(), pane->CheckBoxFullScreen()}) {
        const QRect onPage(box->mapTo(frame, QPoint(0, 0)), box->size());
        EXPECT_TRUE(page.contains(onPage)) << box->text().toStdString();
        EXPECT_EQ(frame->childAt(onPage.center()), box) << box->text().toStdString();
    }
}

TEST_F(SettingsUiTest, OkCancelEscapeAndTheWindowsCloseAllCloseItOnlyOkSaves)
{
    settingsServices().makeOutputPane = {};
    enum class Way { Ok, Cancel, Escape, CloseButton };
    for (const Way way : {Way::Ok, Way::Cancel, Way::Escape, Way::CloseButton}) {
        prefs->setValue("NotifyZeel", "1");
        QPointer<WindowSettings> window = SettingsCommands::showSettings();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        ccPreferences* frame = window->ccPreferences1();
        frame->CCPrefGeneral1()->CheckBoxZeelNotify()->setCheckState(Qt::Unchecked);
        switch (way) {
        case Way::Ok:
            QTest::mouseClick(frame->ZSButtonPicture2(), Qt::LeftButton);
            break;
        case Way::Cancel:
            QTest::mouseClick(frame->ZSButtonPictureCancel(), Qt::LeftButton);
            break;
        case Way::Escape:
            QTest::keyClick(window.data(), Qt::Key_Escape);
            break;
        case Way::CloseButton: // the title bar's close and Alt+F4 ask the window to close
            window->close();
            break;
        }
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
        EXPECT_EQ(prefs->getValue("NotifyZeel").toString(), way == Way::Ok ? "0" : "1") << int(way);
        // The next opening is a fresh window.
        EXPECT_EQ(WindowSettings::global()->ccPreferences1()->CCPrefGeneral1()->CheckBoxZeelNotify()->checkState(),
                  way == Way::Ok ? Qt::Unchecked : Qt::Checked);
        delete WindowSettings::global();
    }
}

TEST_F(SettingsUiTest, HelpLinkTellsThenOpensThePage)
{
    qputenv("FOLVANE_SETTING_WEBSITEADDRESS", "https://support.example");
    ccPreferences frame;
    frame.ccState = "Output";
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(500, 500), QPointF(500, 500), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(frame.helplink(), &press);
    QApplication::sendEvent(frame.helplink(), &release);
    qunsetenv("FOLVANE_SETTING_WEBSITEADDRESS");
    ASSERT_EQ(answers.askedTexts(),
              QStringList{"We'll redirect you to our support pages specific to 'Output' settings. Super helpful, right?"});
    EXPECT_EQ(calls, QStringList{"openUrl https://support.example/tag/prefsOutput/"});
}

TEST_F(SettingsUiTest, CloseButtonSavesEverythingThenClosesOnTheTimer)
{
    prefs->setValue("NotifyZeel", "2");
    QPointer<WindowSettings> window = SettingsCommands::showSettingsToChooseEditor("/photos/a.jpg");
    ccPreferences* frame = window->ccPreferences1();
    EXPECT_EQ(frame->ws, window.data());
    EXPECT_TRUE(frame->CCPrefOutput1()->isVisible());

    frame->ZSButtonPicture2_Action();
    EXPECT_EQ(calls, QStringList({"SavePrefsOutput", "redrawEditor", "headerButtons", "openInEditor /photos/a.jpg"}));
    QFile file(prefs->preferencesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_TRUE(saved.contains("<PreferenceItem>NotifyZeel<PreferenceValue>2\r"));
    EXPECT_TRUE(saved.contains("<PreferenceItem>colorProfile<PreferenceValue>sRGB\r"));

    EXPECT_TRUE(window->isVisible()); // not closed from inside the handler
    EXPECT_TRUE(window->TimerClose()->isActive());
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
}

TEST_F(SettingsUiTest, CloseOnAFullDiskSaysWhyTheSettingsWereNotWritten)
{
    QPointer<WindowSettings> window = SettingsCommands::showSettings();
    prefs->setValue("NotifyZeel", QString(4000, QLatin1Char('2')));
    {
        FullDisk full(64);
        window->ccPreferences1()->ZSButtonPicture2_Action();
    }
    EXPECT_EQ(answers.askedTexts(), QStringList{"Your settings could not be written to the preferences file. They stay "
                                                "in effect until Folvane quits. ("
                                                + qt_error_string(EFBIG) + ")"});
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
}

TEST_F(SettingsUiTest, WithoutEditorNothingIsOpened)
{
    editorPresent = false;
    WindowSettings* window = SettingsCommands::showSettingsToChooseEditor("/photos/a.jpg");
    window->ccPreferences1()->ZSButtonPicture2_Action();
    EXPECT_EQ(calls, QStringList({"SavePrefsOutput", "headerButtons"}));
}

TEST_F(SettingsUiTest, GlobalAccessorReusesTheOpenWindow)
{
    QPointer<WindowSettings> first = SettingsCommands::showSettings();
    EXPECT_EQ(first->windowTitle(), "Settings");
    EXPECT_EQ(first->size(), QSize(895, 680));
    first->hide(); // as for the sharpening preview
    first->ccPreferences1()->fileToOpen = "kept";
    EXPECT_EQ(SettingsCommands::showSettings(), first.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->ccPreferences1()->fileToOpen, "kept");
    EXPECT_EQ(first->ccPreferences1()->ccState, "Output");

    first->ccPreferences1()->ZSButtonPicture2_Action();
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); }));
    WindowSettings* second = WindowSettings::global();
    EXPECT_TRUE(second->ccPreferences1()->ccState.isEmpty());
}
