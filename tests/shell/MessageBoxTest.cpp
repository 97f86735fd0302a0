#include "ShellFixture.h"

#include "shell/AnswerPresenter.h"
#include "shell/ZSMsgBoxWindow.h"
#include "ui/WindowKeyboard.h"
#include "support/DrawnTextCheck.h"
#include "widgets/ZSButtonPicture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

TEST(MessageBoxGeometry, GrowsTwelvePixelsPerLine)
{
    struct Case { const char* text; int lines; int height; };
    const Case cases[] = {{"", 1, 160}, {"one line", 1, 160}, {"one\ntwo", 2, 184}, {"one\n", 2, 184},
                          {"a\r\nb\r\nc", 3, 196}, {"a\rb\nc", 3, 196},
                          {"a long message without any line ending that wraps inside the label many times over", 1, 160}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZSMsgBoxWindow::lineCount(c.text), c.lines) << c.text;
        ZSMsgBoxWindow box(c.text, false, true);
        EXPECT_EQ(box.size(), QSize(450, c.height)) << c.text;
        EXPECT_EQ(box.labelArea->geometry(), QRect(124, 22, 292, c.height - 96)) << c.text;
        EXPECT_EQ(box.WQButtonOK->geometry().top(), c.height - 55) << c.text;
    }
}

TEST(MessageBoxGeometry, NeverGrowsPastTheScreen)
{
    const int available = QGuiApplication::primaryScreen()->availableGeometry().height();
    const QString text = QString("line\n").repeated(available / 12 + 20);
    ZSMsgBoxWindow box(text, false, true);
    EXPECT_LE(box.height(), available);
    EXPECT_GT(box.Label1->sizeHint().height(), box.labelArea->height()); // the text scrolls
}

TEST(MessageBoxGeometry, AMessageThatWrapsShowsWholeWithoutScrolling)
{
    const QString sentence = "Sorry, the spread wasn't created, please try syncing again. Our server could not be reached "
                             "(Failed to connect to 127.0.0.1 port 36515 after 0 ms: Couldn't connect to server)";
    for (const QString& text : {sentence, sentence + ' ' + sentence + ' ' + sentence, sentence + '\n' + sentence}) {
        ZSMsgBoxWindow box(text, false, true);
        box.show();
        QApplication::processEvents();
        EXPECT_GE(box.labelArea->viewport()->height(), box.Label1->heightForWidth(box.labelArea->width()))
            << text.toStdString();
        EXPECT_FALSE(box.labelArea->verticalScrollBar()->isVisible()) << text.toStdString();
        EXPECT_EQ(box.Label1->width(), box.labelArea->width()) << "no room given to a scroll bar";
        EXPECT_EQ(DrawnTextCheck::faults(&box), QStringList()) << text.toStdString();
        EXPECT_EQ(box.WQButtonOK->geometry().top(), box.height() - 55);
    }
}

TEST(MessageBoxText, APathInTheMessageCanBeSelectedToCopy)
{
    ZSMsgBoxWindow box("You can open it yourself here:\n/home/ann/Desktop/Smith Zeeled!", false, true);
    box.show();
    QApplication::processEvents();
    QLabel* label = box.Label1;
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(1, 2));
    QTest::mouseMove(label, QPoint(label->width() - 2, label->height() - 2));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() - 2, label->height() - 2));
    EXPECT_TRUE(label->selectedText().contains("/home/ann/Desktop")) << label->selectedText().toStdString();
}

TEST(MessageBoxButtons, NoticeShowsOkQuestionShowsYesAndNo)
{
    ZSMsgBoxWindow notice("Saved.", false, true);
    EXPECT_FALSE(notice.WQButtonOK->isHidden());
    EXPECT_TRUE(notice.WQButtonYes->isHidden());
    EXPECT_TRUE(notice.WQButtonNo->isHidden());
    EXPECT_EQ(notice.WQButtonOK->geometry(), QRect(307, 105, 120, 33));
    EXPECT_TRUE(notice.alertPicture);

    ZSMsgBoxWindow question("Open it?", true, false);
    EXPECT_TRUE(question.WQButtonOK->isHidden());
    EXPECT_EQ(question.WQButtonNo->geometry(), QRect(165, 105, 120, 33));
    EXPECT_EQ(question.WQButtonYes->geometry(), QRect(308, 105, 120, 33));
    EXPECT_FALSE(question.alertPicture);

    QList<bool> signalled;
    QObject::connect(&question, &ZSMsgBoxWindow::buttonClicked, [&](bool r) { signalled << r; });
    question.WQButtonNo_Action();
    EXPECT_FALSE(question.result);
    question.WQButtonYes_Action();
    EXPECT_TRUE(question.result);
    EXPECT_EQ(signalled, (QList<bool>{false, true}));
}

namespace {
// Presses a key in the modal box once it takes the keys that answer it;
// before, the same key and, after, one held down (a repeat) answer nothing.
// Gives up after a while so that a box that ignores the key cannot hang the
// test.
struct KeyInModal {
    int key;
    bool pressed = false;
    bool earlyPressed = false;
    bool earlyLeftItOpen = false;
    bool repeatLeftItOpen = false;
    void arm()
    {
        QTimer::singleShot(5, [this] {
            auto* box = qobject_cast<ZSMsgBoxWindow*>(QApplication::activeModalWidget());
            if (!box) {
                arm();
                return;
            }
            if (!pressed)
                QTimer::singleShot(10000, box, [box] { if (box->isVisible()) box->done(99); });
            pressed = true;
            if (!earlyPressed) {
                // Typed as the box came: it has not been seen, however long
                // the test took to get here.
                WindowKeyboard::setSeenMs(3600 * 1000);
                earlyPressed = !WindowKeyboard::takesAnswerKeys(box);
                send(box, false);
                earlyLeftItOpen = box->isVisible();
                WindowKeyboard::setSeenMs(0);
            }
            if (!WindowKeyboard::takesAnswerKeys(box)) {
                arm();
                return;
            }
            send(box, true);
            repeatLeftItOpen = box->isVisible();
            send(box, false);
            // A key the box does not take leaves it open: closed, unanswered.
            if (box->isVisible())
                box->done(99);
        });
    }
    void send(QWidget* box, bool repeat) const
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(box, &press);
    }
};
} // namespace

TEST(MessageBoxModal, ReturnAnswersTheDefaultButtonOnceTheBoxHasBeenSeen)
{
    Question question;
    question.kind = Question::Kind::YesNo;
    question.text = QString("line\n").repeated(200) + "Open the copy?";
    const auto restore = qScopeGuard([] { WindowKeyboard::setSeenMs(-1); });
    KeyInModal returnKey{Qt::Key_Return};
    returnKey.arm();
    const Answer yes = AnswerPresenter::present(question);
    EXPECT_TRUE(returnKey.pressed);
    EXPECT_TRUE(yes.accepted);
    EXPECT_TRUE(returnKey.earlyPressed) << "no Return was typed as the box came";
    EXPECT_TRUE(returnKey.earlyLeftItOpen) << "a Return typed before the box was seen answered it";
    EXPECT_TRUE(returnKey.repeatLeftItOpen) << "a Return held down answered it";

    Question notice;
    notice.text = "Done.";
    KeyInModal escape{Qt::Key_Escape};
    escape.arm();
    // Escape does not close the box: it is closed unanswered.
    EXPECT_FALSE(AnswerPresenter::present(notice).accepted);
}

TEST_F(ShellTest, ZSMsgBoxGoesThroughTheAnswerHook)
{
    ScriptedAnswers answers;
    app.ZSMsgBox("The file is gone.", false, true);
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.asked()[0].kind, Question::Kind::Notice);
    EXPECT_EQ(answers.asked()[0].text, "The file is gone.");
    EXPECT_TRUE(answers.asked()[0].alertIcon);
}
