#include "EditorTestSupport.h"

#include "model/Spread.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

class EditorToolsFixture : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openPanel();
        panel->setRightPanelState("tools");
        QApplication::processEvents();
    }
};

TEST_F(EditorToolsFixture, TheLockLinksAndUnlinksMarginAndBorder)
{
    ZSButtonIcon* lock = panel->WQButtonText2();
    panel->WQSliderMargin()->setValue(40);
    panel->TextFieldMargin()->setText("40");
    QTest::mouseClick(lock, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(lock->state(), QStringLiteral("down"));
    EXPECT_FALSE(panel->WQSliderDouble1()->isHidden());
    EXPECT_TRUE(panel->WQSliderMargin()->isHidden());
    EXPECT_TRUE(panel->WQSliderBorder()->isHidden());
    EXPECT_EQ(panel->TextFieldBorder()->text(), QStringLiteral("40"));
    EXPECT_EQ(panel->WQSliderDouble1()->value(), 40.0);
    EXPECT_EQ(panel->WQSliderBorder()->value(), 40.0);
    EXPECT_EQ(panel->WQSliderDouble1()->rail1Top, panel->WQSliderMargin()->railTopPosition);
    EXPECT_EQ(panel->WQSliderDouble1()->rail2Top, 20 + panel->WQSliderBorder()->railTopPosition);

    panel->WQSliderMargin()->joinedTop = true;
    panel->WQSliderBorder()->joinedBottom = true;
    QTest::mouseClick(lock, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(lock->state(), QStringLiteral("up"));
    EXPECT_TRUE(panel->WQSliderDouble1()->isHidden());
    EXPECT_FALSE(panel->WQSliderMargin()->isHidden());
    EXPECT_FALSE(panel->WQSliderMargin()->joinedTop);
    EXPECT_FALSE(panel->WQSliderBorder()->joinedBottom);
}

TEST_F(EditorToolsFixture, WhileLinkedTheDoubleSliderShowsInBothFields)
{
    panel->currentSpread = std::make_shared<Spread>();
    panel->WQButtonText2()->setState("down");
    panel->WQButtonText2_Action(panel->WQButtonText2());
    panel->WQSliderDouble1()->setValue(40);
    EXPECT_EQ(panel->TextFieldBorder()->text(), QStringLiteral("40"));
    EXPECT_EQ(panel->TextFieldMargin()->text(), QStringLiteral("40"));
}

TEST_F(EditorToolsFixture, WhileLinkedTheMarginSliderCarriesTheBorderQuietly)
{
    panel->currentSpread = std::make_shared<Spread>();
    panel->WQButtonText2()->setState("down");
    QSignalSpy borderChanged(panel->WQSliderBorder(), &WQSlider::ValueChanged);
    panel->WQSliderMargin()->setValue(70);
    EXPECT_EQ(panel->WQSliderBorder()->value(), 70.0);
    EXPECT_EQ(borderChanged.count(), 0);
    EXPECT_TRUE(panel->WQSliderBorder()->FireChangedEvent);
    EXPECT_EQ(panel->TextFieldMargin()->text(), QStringLiteral("70"));
}

TEST_F(EditorToolsFixture, ReturnCommitsAClampedNumber)
{
    panel->currentSpread = std::make_shared<Spread>();
    QSignalSpy undo(panel.get(), &ccZeel::undoStateRecorded);
    QLineEdit* field = panel->TextFieldMargin();
    field->setFocus();
    QApplication::processEvents();
    field->setText("300");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(panel->WQSliderMargin()->value(), 250.0);
    EXPECT_EQ(field->text(), QStringLiteral("250"));
    EXPECT_TRUE(panel->CanvasPreview()->hasFocus());
    // The key's state, and the focus leaving with a number other than the
    // one it came with: two states of one label.
    ASSERT_EQ(undo.count(), 2);
    EXPECT_EQ(undo.at(0).at(0).toString(), QStringLiteral("Adjusting margin"));
    EXPECT_EQ(undo.at(1).at(0).toString(), QStringLiteral("Adjusting margin"));
}

TEST_F(EditorToolsFixture, EachFieldCommitsUnderItsLabel)
{
    panel->currentSpread = std::make_shared<Spread>();
    const std::tuple<QLineEdit*, WQSlider*, const char*, const char*> rows[] = {
        {panel->TextFieldMargin(), panel->WQSliderMargin(), "Adjusting margin", "Adjusting margin"},
        {panel->TextFieldBorder(), panel->WQSliderBorder(), "Adjusting border", "Adjusting border"},
        {panel->TextFieldCorner(), panel->WQSliderRoundedCorners(), "Adjusting corners", "Adjusting corners"},
        {panel->TextFieldOpacity(), panel->WQSliderOpacity(), "Adjusting opacity", "Adjusting Opacity"},
        {panel->TextFieldStroke(), panel->WQSliderStroke(), "Adjusting stroke", "Adjusting stroke"},
    };
    for (const auto& [field, slider, keyLabel, leaveLabel] : rows) {
        QSignalSpy undo(panel.get(), &ccZeel::undoStateRecorded);
        EXPECT_TRUE(panel->textFieldKeyDown(field, 9));
        EXPECT_FALSE(panel->textFieldKeyDown(field, 'a'));
        panel->textFieldGotFocus(field);
        field->setText("17abc");
        panel->textFieldLostFocus(field);
        EXPECT_EQ(slider->value(), 17.0);
        ASSERT_EQ(undo.count(), 2);
        EXPECT_EQ(undo.at(0).at(0).toString(), QString::fromLatin1(keyLabel));
        EXPECT_EQ(undo.at(1).at(0).toString(), QString::fromLatin1(leaveLabel));
    }
}

TEST_F(EditorToolsFixture, LeavingAFieldUnchangedRecordsNothing)
{
    panel->currentSpread = std::make_shared<Spread>();
    QSignalSpy undo(panel.get(), &ccZeel::undoStateRecorded);
    QLineEdit* field = panel->TextFieldCorner();
    field->setText("12");
    panel->textFieldGotFocus(field);
    EXPECT_EQ(panel->origCorner, 12);
    panel->WQSliderRoundedCorners()->setValue(3);
    field->setText("12abc");
    panel->textFieldLostFocus(field);
    EXPECT_EQ(undo.count(), 0);
    EXPECT_EQ(panel->WQSliderRoundedCorners()->value(), 3.0);

    // The remembered value is whole: 7.9 came in as 7, so leaving it at 7.9
    // is a change (applied as 8).
    field->setText("7.9");
    panel->textFieldGotFocus(field);
    EXPECT_EQ(panel->origCorner, 7);
    panel->textFieldLostFocus(field);
    ASSERT_EQ(undo.count(), 1);
    EXPECT_EQ(panel->WQSliderRoundedCorners()->value(), 8.0);
}

TEST_F(EditorToolsFixture, OtherKeysOnlyEditTheField)
{
    QSignalSpy undo(panel.get(), &ccZeel::undoStateRecorded);
    QLineEdit* field = panel->TextFieldStroke();
    field->setFocus();
    field->setText("");
    QTest::keyClicks(field, "12");
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    EXPECT_EQ(panel->WQSliderStroke()->value(), 0.0);
    EXPECT_EQ(undo.count(), 0);
}

TEST_F(EditorToolsFixture, ReleasingASliderWithoutAGroupBeeps)
{
    QSignalSpy beep(panel.get(), &ccZeel::beep);
    QSignalSpy undo(panel.get(), &ccZeel::undoStateRecorded);
    emit panel->WQSliderOpacity()->finishedChanging();
    EXPECT_EQ(beep.count(), 1);
    EXPECT_EQ(undo.count(), 0);

    panel->currentSpread = std::make_shared<Spread>();
    panel->currentZG = ZeelGroup::create();
    emit panel->WQSliderMargin()->finishedChanging();
    emit panel->WQSliderDouble1()->finishedChanging();
    ASSERT_EQ(undo.count(), 2);
    EXPECT_EQ(undo.at(0).at(0).toString(), QStringLiteral("Adjusting Margin"));
    EXPECT_EQ(undo.at(1).at(0).toString(), QStringLiteral("Adjusting border"));
}
