// The drop-down choice controls, the item-list pop-up and the menu class:
// how a choice becomes current, when Change is raised, row tags, hover and
// what the faces draw.
#include "WidgetTestSupport.h"
#include "widgets/MenuPopUp.h"
#include "widgets/WQPopup.h"
#include "widgets/ZSPopup.h"
#include "widgets/ZSPopupFake.h"
#include "widgets/ZeelMenu.h"

#include <QCursor>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QAction* itemWithText(QMenu& menu, const QString& text)
{
    for (QAction* item : menu.actions()) {
        if (item->text() == text)
            return item;
    }
    return nullptr;
}

// Chooses an item by its text from every menu popped up while it lives, and
// records the menus' items and check marks.
class MenuChooser {
public:
    explicit MenuChooser(QString choice)
        : m_choice(std::move(choice))
    {
        MenuPopUp::setTestHook([this](QMenu& menu) {
            shown.clear();
            checked.clear();
            for (QAction* item : menu.actions()) {
                shown << item->text();
                if (item->isChecked())
                    checked << item->text();
            }
            return m_choice.isNull() ? nullptr : itemWithText(menu, m_choice);
        });
    }
    ~MenuChooser() { MenuPopUp::setTestHook({}); }

    QStringList shown;
    QStringList checked;

private:
    QString m_choice;
};

class PopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        popup = new ZSPopup(&host);
        popup->setGeometry(10, 10, 120, 23);
        popup->Options = {"Inches", "Pixels", "Millimetres"};
        popup->setCurrentText(QStringLiteral("Inches"));
        ASSERT_TRUE(host.showAndWait());
    }

    void answerWith(const QString& text)
    {
        popup->PopupOptions = [this, text](QMenu& root) {
            menuTexts.clear();
            for (QAction* item : root.actions())
                menuTexts << item->text();
            return itemWithText(root, text);
        };
    }

    StartupTheme theme;
    HostWindow host;
    ZSPopup* popup = nullptr;
    QStringList menuTexts;
};

} // namespace

TEST_F(PopupTest, AChoiceThatDiffersBecomesCurrentAndRaisesChange)
{
    answerWith(QStringLiteral("Pixels"));
    QSignalSpy change(popup, &ZSPopup::Change);
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(menuTexts, QStringList({"Inches", "Pixels", "Millimetres"}));
    EXPECT_EQ(popup->CurrentText(), "Pixels");
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.at(0).at(0).toString(), "Pixels");
}

TEST_F(PopupTest, ChoosingTheShownTextInAnyCaseOrChoosingNothingChangesNothing)
{
    QSignalSpy change(popup, &ZSPopup::Change);
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(20, 10)); // no handler
    popup->Options << "INCHES";
    answerWith(QStringLiteral("INCHES"));
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(20, 10));
    answerWith(QStringLiteral("not offered"));
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(popup->CurrentText(), "Inches");
    EXPECT_EQ(change.count(), 0);
}

TEST_F(PopupTest, SettingTextAndDeletingRowsRaiseNothingWhileFireChangeAlwaysDoes)
{
    QSignalSpy change(popup, &ZSPopup::Change);
    popup->setCurrentText(QStringLiteral("Pixels"));
    popup->RowTags = {1, 2, 3};
    popup->DeleteAllRows();
    EXPECT_TRUE(popup->Options.isEmpty());
    EXPECT_TRUE(popup->RowTags.isEmpty());
    EXPECT_TRUE(popup->CurrentText().isEmpty());
    EXPECT_EQ(change.count(), 0);
    popup->fireChange();
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.at(0).at(0).toString(), "");
}

TEST_F(PopupTest, RowTagsAnswerOnlyWhenTheyMatchTheOptionsOneForOne)
{
    popup->Options = {"a", "B", "b"};
    popup->RowTags = {10, 20, 30};
    popup->setCurrentText(QStringLiteral("b"));
    EXPECT_EQ(popup->getRowTag().toInt(), 20); // the first match, case ignored
    popup->setCurrentText(QStringLiteral("z"));
    EXPECT_FALSE(popup->getRowTag().isValid());
    popup->setCurrentText(QStringLiteral("a"));
    popup->RowTags = {10, 20};
    EXPECT_FALSE(popup->getRowTag().isValid());
}

TEST_F(PopupTest, OpensInTheTextColourLightensUnderThePointerAndDrawsNoBackground)
{
    EXPECT_EQ(popup->controlColor, QColor(0x42, 0x42, 0x42));
    sendEnter(popup);
    EXPECT_EQ(popup->controlColor, QColor(0x99, 0x99, 0x99));
    sendLeave(popup);
    EXPECT_EQ(popup->controlColor, QColor(0x42, 0x42, 0x42));

    popup->setCurrentText(QString());
    const QImage face = shot(popup);
    // Height 23: the triangle's top edge is on row 8 (8.5 cut), its tip on 14.
    const int x0 = 120 - 18;
    EXPECT_EQ(rgbAt(face, x0 + 6, 9), 0x424242u);
    EXPECT_EQ(rgbAt(face, x0 + 6, 7), 0xFF0000u);
    EXPECT_EQ(rgbAt(face, x0 + 6, 15), 0xFF0000u);
    EXPECT_EQ(rgbAt(face, 60, 0), 0x424242u); // the frame
    EXPECT_EQ(rgbAt(face, 60, 11), 0xFF0000u); // the window shows through
}

TEST_F(PopupTest, AfterItsMenuThePopupTakesTheColourOfWhereThePointerIs)
{
    // The pointer went into the menu and chose there: the control heard it
    // enter and never leave.
    QCursor::setPos(host.mapToGlobal(QPoint(300, 300)));
    answerWith(QStringLiteral("Pixels"));
    sendEnter(popup);
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(popup->CurrentText(), "Pixels");
    EXPECT_EQ(popup->controlColor, QColor(0x42, 0x42, 0x42)) << "not left pale as if disabled";
}

TEST_F(PopupTest, ALongTextEndsInAnEllipsisBeforeTheTriangle)
{
    popup->setCurrentText(QString(60, QLatin1Char('W')));
    const QImage face = shot(popup);
    bool inkInText = false;
    for (int x = 8; x < 120 - 33 + 8; ++x) {
        for (int y = 3; y < 20; ++y)
            inkInText = inkInText || rgbAt(face, x, y) != 0xFF0000u;
    }
    EXPECT_TRUE(inkInText);
    for (int x = 120 - 33 + 9; x < 120 - 18; ++x) {
        for (int y = 3; y < 20; ++y)
            ASSERT_EQ(rgbAt(face, x, y), 0xFF0000u) << x << "," << y;
    }
}

TEST(PopupFake, AClickOnlyRaisesItsMouseDown)
{
    StartupTheme theme;
    HostWindow host;
    auto* fake = new ZSPopupFake(&host);
    fake->setGeometry(0, 0, 100, 22);
    fake->setCurrentText(QStringLiteral("Georgia"));
    ASSERT_TRUE(host.showAndWait());
    QSignalSpy down(fake, &ZSPopupFake::MouseDown);
    QSignalSpy change(fake, &ZSPopupFake::Change);
    QTest::mouseClick(fake, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(change.count(), 0);
    EXPECT_FALSE(fake->hasFocus());
    EXPECT_EQ(fake->CurrentText(), "Georgia");
}

TEST(ItemListPopup, ItemsAreSplitAsWrittenAndTheCurrentOneIsCheckedWithoutRegardToCase)
{
    StartupTheme theme;
    HostWindow host;
    auto* popup = new WQPopup(&host);
    popup->setGeometry(0, 0, 64, 22);
    popup->CommaSeperatedOptions = QStringLiteral("1,1.5,,Two , two");
    popup->setCurrentText(QStringLiteral("TWO"));
    ASSERT_TRUE(host.showAndWait());
    MenuChooser chooser(QStringLiteral("1.5"));
    QSignalSpy change(popup, &WQPopup::Change);
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(chooser.shown, QStringList({"1", "1.5", "", "Two ", " two"}));
    EXPECT_TRUE(chooser.checked.isEmpty()); // blanks are kept, so nothing matches
    EXPECT_EQ(popup->CurrentText(), "1.5");
    EXPECT_EQ(change.count(), 1);

    popup->CommaSeperatedOptions = QStringLiteral("1,1.5,2");
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(chooser.checked, QStringList({"1.5"}));
    EXPECT_EQ(change.count(), 2); // choosing the current item again still counts
}

TEST(ItemListPopup, DismissingTheMenuChangesNothing)
{
    StartupTheme theme;
    HostWindow host;
    auto* popup = new WQPopup(&host);
    popup->setGeometry(0, 0, 64, 22);
    popup->CommaSeperatedOptions = QStringLiteral("1,2");
    popup->setCurrentText(QStringLiteral("1"));
    ASSERT_TRUE(host.showAndWait());
    MenuChooser chooser{QString()};
    QSignalSpy change(popup, &WQPopup::Change);
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(chooser.checked, QStringList({"1"}));
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(popup->CurrentText(), "1");
}

TEST(ItemListPopup, TheFaceIsLightGreyWithTheArrowAtTheRightAndAFrame)
{
    StartupTheme theme;
    HostWindow host;
    auto* popup = new WQPopup(&host);
    popup->setGeometry(0, 0, 64, 22);
    ASSERT_TRUE(host.showAndWait());
    const QImage face = shot(popup);
    EXPECT_EQ(rgbAt(face, 30, 11), 0xEAEAEAu);
    EXPECT_EQ(rgbAt(face, 30, 0), 0x666666u);
    EXPECT_EQ(rgbAt(face, 64 - 17 + 5, 8 + 1), 0x666666u); // the arrow, top at (22 - 6) / 2
    EXPECT_EQ(rgbAt(face, 64 - 17 + 5, 8 - 2), 0xEAEAEAu);
}

TEST(MenuItemClass, ChoosingIsLeftToTheOwner)
{
    ZeelMenu menu;
    QAction* whole = menu.Append(QStringLiteral("Full Size"));
    menu.Append(QStringLiteral("Small (1024)"));
    EXPECT_EQ(menu.Count(), 2);
    EXPECT_EQ(menu.Item(1)->text(), "Small (1024)");
    EXPECT_EQ(menu.Item(2), nullptr);
    EXPECT_FALSE(menu.Action(whole));
    MenuChooser chooser(QStringLiteral("Small (1024)"));
    EXPECT_EQ(menu.PopUp(), menu.Item(1));
}
