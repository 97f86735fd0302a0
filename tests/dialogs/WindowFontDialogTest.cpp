// The text-box dialog driven offscreen through the editor's own openers:
// new and existing boxes to the end (OK, Cancel, the close button, blank
// text), live writes, the undo history after each, Cancel after an editor
// edit, the sizes list and the font list's type-ahead. Text is measured by
// an injected measure: a character is half its size wide, the ascent is
// 0.8 of the size.
#include "DialogFixture.h"

#include "dialogs/WindowFontDialog.h"
#include "model/LeadingNumber.h"
#include "model/ModuleUndoRedo.h"
#include "model/TextPicture.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopupFake.h"
#include "widgets/controls/SystemBeep.h"

#include <QListWidget>
#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include <QTest>
#include <QTextEdit>

namespace {

class FontDialog : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        WindowFontDialog::newDialogsMeasureWidth() = [this](const QFont& font, const QString& text) {
            return widthFactor * text.size() * font.pixelSize();
        };
        WindowFontDialog::newDialogsMeasureAscent() = [](const QFont& font) { return 0.8 * font.pixelSize(); };
    }
    void TearDown() override
    {
        WindowFontDialog::newDialogsMeasureWidth() = {};
        WindowFontDialog::newDialogsMeasureAscent() = {};
        DialogFixture::TearDown();
    }
    WindowFontDialog* dialog() const { return dynamic_cast<WindowFontDialog*>(panel->wfd.get()); }
    void type(const QString& text)
    {
        QTextEdit* sample = dialog()->TextFieldSample();
        sample->setFocus();
        sample->selectAll();
        QTest::keyClick(sample, Qt::Key_Delete);
        QTest::keyClicks(sample, text);
    }
    // An existing box on the spread, not sized from its text.
    TextPicturePtr addBox()
    {
        auto b = std::make_shared<TextPicture>();
        b->textString = QStringLiteral("Old words");
        b->fontName = QStringLiteral("DejaVu Sans");
        b->fontSize = 24;
        b->isBold = true;
        b->isUnderlined = true;
        b->justification = QStringLiteral("right");
        b->linespacing = 1.5;
        b->left = 2000;
        b->top = 500;
        b->width = 1000;
        b->height = 300;
        b->isAutoSized = false;
        b->bgCol = Color::rgb(10, 20, 30);
        b->textcol = Color::rgb(200, 0, 0);
        spread().txt << b;
        panel->addUndoState(QStringLiteral("Add Text"));
        labels.clear();
        return b;
    }
    double widthFactor = 0.5;
};

TEST_F(FontDialog, NewBoxOkWritesOneCentredBoxAndOneUndoState)
{
    panel->WQButtonText_Action();
    ASSERT_TRUE(dialog());
    WindowFontDialog* d = dialog();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowType(), Qt::Tool) << "floating, not modal";
    EXPECT_FALSE(d->isModal());
    // Nothing remembered: sizes 12 … 200 (nothing is too wide), the first
    // above a third of 200 chosen.
    EXPECT_EQ(d->ListboxFontSize()->count(), 95);
    EXPECT_EQ(d->ZSPopupFontSizes()->CurrentText(), "68");
    EXPECT_EQ(d->ZSButtonPictureAlignCenter()->state(), "down");

    type(QStringLiteral("Hello"));
    EXPECT_TRUE(spread().txt.isEmpty()) << "a new box reaches the spread only on OK";
    // 5 characters at 68: 170 wide, × 1.1 = 187; one line of step 54
    // gives 108.
    EXPECT_EQ(leadingInteger(d->TextFieldWidth), 187);
    EXPECT_EQ(d->TextFieldHeight, "108");
    DialogFixture::click(d->ZSButtonPicture2());
    settle();
    EXPECT_FALSE(panel->wfd) << "OK closes the dialog";
    ASSERT_EQ(spread().txt.size(), 1);
    const TextPicture& b = *spread().txt.first();
    // 187 × 1.02 = 190.
    EXPECT_EQ(b.textString, "Hello");
    EXPECT_EQ(b.width, 190);
    EXPECT_EQ(b.left, (6000 - 190) / 2);
    EXPECT_EQ(b.top, 100);
    EXPECT_EQ(b.fontSize, 68);
    EXPECT_EQ(b.justification, "Center");
    EXPECT_EQ(labels, QStringList{"Add Text"});
    EXPECT_EQ(prefs->getValue("lastFontSize").toString(), "68");

    // The next new box remembers the size and goes below the first.
    panel->WQButtonText_Action();
    EXPECT_EQ(dialog()->ZSPopupFontSizes()->CurrentText(), "68");
    type(QStringLiteral("Hello"));
    const qint64 firstHeight = spread().txt[0]->height;
    DialogFixture::click(dialog()->ZSButtonPicture2());
    settle();
    ASSERT_EQ(spread().txt.size(), 2);
    EXPECT_EQ(spread().txt[1]->top, 100 + firstHeight + 3);
}

TEST_F(FontDialog, NewBoxCancelCloseButtonAndBlankTextWriteNothing)
{
    panel->WQButtonText_Action();
    type(QStringLiteral("  "));
    QTest::keyClick(dialog()->TextFieldSample(), Qt::Key_Return);
    QTest::keyClick(dialog()->TextFieldSample(), Qt::Key_Tab);
    EXPECT_EQ(dialog()->TextFieldSample()->toPlainText(), "  \n\t") << "Return and Tab are typed";
    DialogFixture::click(dialog()->ZSButtonPicture2());
    EXPECT_EQ(answers->askedTexts(), QStringList{"Text cannot be blank"});
    EXPECT_TRUE(answers->asked().first().alertIcon);
    ASSERT_TRUE(dialog()) << "the dialog stays open";
    EXPECT_TRUE(dialog()->isVisible());

    DialogFixture::click(dialog()->ZSButtonPicture1());
    settle();
    EXPECT_FALSE(panel->wfd);

    panel->WQButtonText_Action();
    type(QStringLiteral("Kept out"));
    const int redraws = panel->drawPreviewCount();
    dialog()->close(); // the window's close button
    settle();
    EXPECT_FALSE(panel->wfd);
    EXPECT_GT(panel->drawPreviewCount(), redraws) << "closing redraws the editor";
    EXPECT_TRUE(spread().txt.isEmpty());
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(FontDialog, ExistingBoxOpensFilledWritesLiveAndOkUndoesInOneStep)
{
    const TextPicturePtr original = addBox();
    panel->ActionTextProperties(0);
    WindowFontDialog* d = dialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(labels, QStringList{"Previous Text"});
    EXPECT_EQ(spread().txt.first(), original) << "opening writes nothing";
    EXPECT_EQ(d->palette().color(QPalette::Window), widgetTheme().dayModeBackgroundLight);
    EXPECT_EQ(d->TextFieldSample()->toPlainText(), "Old words");
    EXPECT_EQ(d->ZSPopupFontSizes()->CurrentText(), "24");
    EXPECT_EQ(d->lineSpacingText, "1.5");
    EXPECT_FALSE(d->autosizeBool) << "the box's own sizing is loaded";
    EXPECT_EQ(d->ZSButtonPictureBold()->state(), "down");
    EXPECT_EQ(d->ZSButtonPictureItalic()->state(), "up");
    EXPECT_EQ(d->ZSButtonPictureUnderline()->state(), "down");
    EXPECT_EQ(d->ZSButtonPictureAlignRight()->state(), "down");
    EXPECT_EQ(d->ZSButtonPictureAlignCenter()->state(), "up");

    const int redraws = panel->drawPreviewCount();
    type(QStringLiteral("New"));
    const TextPicturePtr live = spread().txt.first();
    EXPECT_EQ(live->textString, "New") << "every change reaches the spread at once";
    EXPECT_EQ(live->left, 2000);
    EXPECT_EQ(live->top, 500);
    EXPECT_EQ(live->width, 1000) << "a box that keeps its size is not widened";
    EXPECT_EQ(live->bgCol, Color::rgb(10, 20, 30)) << "the stored background colour stays";
    EXPECT_EQ(live->justification, "Right");
    EXPECT_FALSE(live->isAutoSized);
    EXPECT_GT(panel->drawPreviewCount(), redraws);
    EXPECT_EQ(labels, QStringList{"Previous Text"}) << "live writes record nothing";

    DialogFixture::click(d->ZSButtonPicture2());
    settle();
    EXPECT_EQ(labels, (QStringList{"Previous Text", "Add Text"}));
    ModuleUndoRedo::undo(&spread());
    ASSERT_EQ(spread().txt.size(), 1);
    EXPECT_EQ(spread().txt.first()->textString, "Old words");
}

TEST_F(FontDialog, CancelPutsTheBoxBackAsItWasAtOpening)
{
    addBox();
    const qint64 before = spread().CurrentStateIndex;
    panel->ActionTextProperties(0);
    type(QStringLiteral("Changed"));
    DialogFixture::click(dialog()->ZSButtonPicture1());
    settle();
    ASSERT_EQ(spread().txt.size(), 1);
    EXPECT_EQ(spread().txt.first()->textString, "Old words");
    EXPECT_EQ(spread().CurrentStateIndex, before) << "back to the state before Previous Text";
    EXPECT_EQ(spread().History.at(before + 1)->Description, "Previous Text") << "left as the redo step";

    // An editor edit meanwhile: the box alone goes back, the edit stays.
    panel->ActionTextProperties(0);
    type(QStringLiteral("Changed again"));
    spread().bgColor = Color::rgb(1, 2, 3);
    panel->addUndoState(QStringLiteral("Changing Background Color"));
    DialogFixture::click(dialog()->ZSButtonPicture1());
    settle();
    ASSERT_EQ(spread().txt.size(), 1);
    EXPECT_EQ(spread().txt.first()->textString, "Old words");
    EXPECT_EQ(spread().txt.first()->bgCol, Color::rgb(10, 20, 30));
    EXPECT_EQ(spread().bgColor, Color::rgb(1, 2, 3));
    EXPECT_EQ(labels.last(), "Previous Text") << "the put-back is a step of its own";
}

TEST_F(FontDialog, BoxThatLeftTheSpreadIsNotWrittenAgain)
{
    addBox();
    panel->ActionTextProperties(0);
    spread().txt.clear();
    type(QStringLiteral("Ghost"));
    DialogFixture::click(dialog()->ZSButtonPicture2());
    settle();
    EXPECT_TRUE(spread().txt.isEmpty());
}

TEST_F(FontDialog, EditorClosesTheDialogAndRefusesBadIndexes)
{
    addBox();
    panel->ActionTextProperties(5);
    panel->ActionTextProperties(-1);
    EXPECT_FALSE(panel->wfd);
    panel->ActionTextProperties(0);
    ASSERT_TRUE(panel->wfd);
    panel->ActionTextProperties(3);
    EXPECT_TRUE(panel->wfd) << "a bad index leaves an open dialog open";
    panel->WQButtonText_Action();
    settle();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->txtIndexToEdit, -1) << "a fresh dialog for a new box";
    panel->closewindows();
    settle();
    EXPECT_FALSE(panel->wfd);
}

TEST_F(FontDialog, DoubleClickOnATextBoxOpensTheDialogOnIt)
{
    const TextPicturePtr b = addBox();
    b->left = 0;
    b->top = 0;
    b->width = 6000;
    b->height = 3000;
    QWidget* canvas = panel->CanvasPreview();
    panel->CanvasPreview_DoubleClick(canvas->width() / 2, canvas->height() / 2);
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->editedBox, b);
    EXPECT_EQ(labels, QStringList{"Previous Text"});
}

TEST_F(FontDialog, SizesFollowTheSpreadAndTheRememberedSize)
{
    // Every size from 20 on is too wide: 12 … 18.
    widthFactor = 300.0 / 20;
    prefs->setValue("lastFontSize", "14.0");
    prefs->setValue("lastFontUsed", "No Such Font");
    panel->WQButtonText_Action();
    WindowFontDialog* d = dialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->ListboxFontSize()->count(), 4);
    EXPECT_EQ(d->ListboxFontSize()->currentItem()->text(), "14") << "compared as numbers";
    EXPECT_EQ(d->ZSPopupFontSizes()->CurrentText(), "14.0") << "the stored text is shown";
    EXPECT_EQ(d->ZSPopupFonts()->CurrentText(), "No Such Font");
    EXPECT_TRUE(d->ListboxFontName()->selectedItems().isEmpty());

    // Opening and closing the size list puts the selected row on the face.
    d->ZSPopupFontSizes_MouseDown();
    EXPECT_TRUE(d->ListboxFontSize()->isVisible());
    d->ZSPopupFontSizes_MouseDown();
    EXPECT_FALSE(d->ListboxFontSize()->isVisible());
    EXPECT_EQ(d->ZSPopupFontSizes()->CurrentText(), "14");
    d->ListboxFontSize()->setCurrentRow(3);
    EXPECT_EQ(d->ZSPopupFontSizes()->CurrentText(), "18") << "the face follows the selection";
}

TEST_F(FontDialog, FontListTypeAheadByFirstLetter)
{
    panel->WQButtonText_Action();
    WindowFontDialog* d = dialog();
    ASSERT_TRUE(d);
    QListWidget* list = d->ListboxFontName();
    ASSERT_GT(list->count(), 0) << "installed fonts are listed";
    const QString shown = d->ZSPopupFonts()->CurrentText();
    d->ZSPopupFonts_MouseDown();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(d->ZSPopupFonts()->CurrentText(), shown) << "opening the list chooses nothing";
    const QString first = list->item(0)->text();
    list->setCurrentRow(-1);
    QTest::keyClick(list, first.at(0).toLower().toLatin1());
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(d->ZSPopupFonts()->CurrentText(), first) << "the face follows the type-ahead";
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible()) << "Return closes the font list";
}

// With nothing remembered the dialog still names a font, the one the box is
// drawn in; the sample's words are a hint that typing replaces.
TEST_F(FontDialog, ANewBoxNamesAFontAndItsSampleHintGoesWhenTypingStarts)
{
    panel->WQButtonText_Action();
    WindowFontDialog* d = dialog();
    ASSERT_TRUE(d);
    const QString font = d->ZSPopupFonts()->CurrentText();
    EXPECT_FALSE(font.isEmpty());
    ASSERT_EQ(d->ListboxFontName()->selectedItems().size(), 1);
    EXPECT_EQ(d->ListboxFontName()->selectedItems().first()->text(), font);
    EXPECT_TRUE(d->TextFieldSample()->toPlainText().isEmpty());
    EXPECT_EQ(WindowFontDialog::sampleHint(), "Type your text here");
    const QImage hinted = d->TextFieldSample()->viewport()->grab().toImage();
    EXPECT_TRUE(std::any_of(hinted.constBits(), hinted.constBits() + hinted.sizeInBytes(),
                            [](uchar b) { return b < 0xC0; }))
        << "the empty area shows its hint";

    QTest::keyClicks(d->TextFieldSample(), "Hello");
    EXPECT_EQ(d->TextFieldSample()->toPlainText(), "Hello") << "on the first line, alone";
    DialogFixture::click(d->ZSButtonPicture2());
    settle();
    ASSERT_EQ(spread().txt.size(), 1);
    EXPECT_EQ(spread().txt.first()->textString, "Hello");
    EXPECT_EQ(spread().txt.first()->fontName, font);
    EXPECT_EQ(prefs->getValue("lastFontUsed").toString(), font);
}

// Choosing a row keeps its list open (the face and the sample follow it); a
// double-click on a row closes the list, as does a click outside it and its
// face. Escape is no list's: with a list open it is the dialog's Cancel.
TEST_F(FontDialog, ARowChosenKeepsItsListOpenAndADoubleClickClosesIt)
{
    panel->WQButtonText_Action();
    WindowFontDialog* d = dialog();
    ASSERT_TRUE(d);
    struct Chooser {
        const char* name;
        ZSPopupFake* face;
        QListWidget* list;
        std::function<void()> press;
    } choosers[] = {
        {"sizes", d->ZSPopupFontSizes(), d->ListboxFontSize(), [d] { d->ZSPopupFontSizes_MouseDown(); }},
        {"fonts", d->ZSPopupFonts(), d->ListboxFontName(), [d] { d->ZSPopupFonts_MouseDown(); }},
    };
    for (const Chooser& c : choosers) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.list->count(), 3);
        c.press();
        ASSERT_TRUE(c.list->isVisible());
        QListWidgetItem* row = c.list->item(2);
        c.list->scrollToItem(row);
        QTest::mouseClick(c.list->viewport(), Qt::LeftButton, {}, c.list->visualItemRect(row).center());
        EXPECT_TRUE(c.list->isVisible()) << "a row clicked is chosen and the list stays open";
        EXPECT_EQ(c.face->CurrentText(), row->text());

        QListWidgetItem* next = c.list->item(3);
        const QPoint at = c.list->visualItemRect(next).center();
        QTest::mouseClick(c.list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(c.face->CurrentText(), next->text()) << "the first click of a double-click chooses";
        QTest::mouseDClick(c.list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(c.list->isVisible()) << "the double-click closes";
        EXPECT_EQ(c.face->CurrentText(), next->text());

        c.press();
        ASSERT_TRUE(c.list->isVisible());
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(d->width() - 20, 200));
        EXPECT_FALSE(c.list->isVisible()) << "a click outside";
    }
    // Escape with the font list open and focused is the window's Cancel.
    d->ZSPopupFonts_MouseDown();
    ASSERT_TRUE(d->ListboxFontName()->isVisible());
    QTest::keyClick(d->ListboxFontName(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(panel->wfd) << "Escape cancelled the dialog";
    EXPECT_TRUE(spread().txt.isEmpty());
}

TEST_F(FontDialog, StyleAlignmentSpacingAndColourReachTheSample)
{
    answers->pushColour(QColor(220, 230, 240));
    panel->WQButtonText_Action();
    WindowFontDialog* d = dialog();
    DialogFixture::click(d->ZSButtonPictureItalic());
    EXPECT_TRUE(d->italicBool);
    DialogFixture::click(d->ZSButtonPictureAlignLeft());
    DialogFixture::click(d->ZSButtonPictureAlignLeft());
    EXPECT_EQ(d->ZSButtonPictureAlignLeft()->state(), "down") << "a chosen alignment stays chosen";
    EXPECT_EQ(d->ZSButtonPictureAlignCenter()->state(), "up");
    EXPECT_TRUE(d->BevelButtonLeft && !d->BevelButtonCenter && !d->BevelButtonRight);
    DialogFixture::click(d->Canvas1());
    ASSERT_EQ(answers->asked().size(), 1);
    EXPECT_EQ(answers->asked().first().kind, Question::Kind::Colour);
    EXPECT_EQ(answers->asked().first().text, "Select a color for the text");
    EXPECT_EQ(d->textCol, Color::rgb(220, 230, 240));
    EXPECT_EQ(d->TextFieldSample()->palette().color(QPalette::Base), QColor(Qt::black)) << "light text on black";
    DialogFixture::click(d->Canvas1()); // cancelled: unchanged
    EXPECT_EQ(d->textCol, Color::rgb(220, 230, 240));
    type(QStringLiteral("Styled"));
    DialogFixture::click(d->ZSButtonPicture2());
    settle();
    ASSERT_EQ(spread().txt.size(), 1);
    EXPECT_TRUE(spread().txt.first()->isItalic);
    EXPECT_EQ(spread().txt.first()->justification, "Left");
    EXPECT_EQ(spread().txt.first()->textcol, Color::rgb(220, 230, 240));
}

} // namespace

// A text pasted from a word processor or a PDF: its manual line break
// (vertical tab) and page break (form feed) are line breaks of the box, and
// a character no project file can hold is left out, so the box is sized
// and drawn as it will open again.
TEST_F(FontDialog, APastedTextIsKeptAsItsFileWillHoldIt)
{
    panel->WQButtonText_Action();
    WindowFontDialog* d = dialog();
    ASSERT_TRUE(d);
    QTextEdit* sample = d->TextFieldSample();
    sample->selectAll();
    sample->insertPlainText(QStringLiteral("First dance\vand\x01 cake\fFin"));
    EXPECT_EQ(sample->toPlainText(), "First dance\nand cake\nFin") << "the sample shows the lines the box draws";
    EXPECT_EQ(sample->textCursor().position(), sample->toPlainText().size()) << "typing goes on after the paste";
    // The widest of three lines, "First dance": 11 characters at 68, × 1.1.
    EXPECT_EQ(leadingInteger(d->TextFieldWidth), 411);
    EXPECT_EQ(d->TextFieldHeight, "216");
    DialogFixture::click(d->ZSButtonPicture2());
    settle();
    ASSERT_EQ(spread().txt.size(), 1);
    EXPECT_EQ(spread().txt.first()->textString, "First dance\nand cake\nFin");
}

// A text longer than a box keeps stops at its length as it is pasted, with a
// beep, so the box saved is the box the album opens again.
TEST_F(FontDialog, APastedTextLongerThanABoxKeepsStopsAtItsLength)
{
    int beeps = 0;
    SystemBeep::setBeeper([&beeps] { ++beeps; });
    const auto restore = qScopeGuard([] { SystemBeep::setBeeper({}); });
    panel->WQButtonText_Action();
    WindowFontDialog* d = dialog();
    ASSERT_TRUE(d);
    QTextEdit* sample = d->TextFieldSample();
    sample->selectAll();
    // The last character a box keeps is the first half of a pair: neither
    // half stays.
    QString text = QString(TextPicture::kLongestText - 1, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x93\xB7") + "tail";
    sample->insertPlainText(text);
    EXPECT_EQ(sample->toPlainText(), QString(TextPicture::kLongestText - 1, QLatin1Char('a')));
    EXPECT_EQ(beeps, 1);
    DialogFixture::click(d->ZSButtonPicture2());
    settle();
    ASSERT_EQ(spread().txt.size(), 1);
    EXPECT_EQ(spread().txt.first()->textString.size(), TextPicture::kLongestText - 1);
}
