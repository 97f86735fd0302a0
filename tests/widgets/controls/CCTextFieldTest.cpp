#include "ControlTestSupport.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/PasswordReveal.h"
#include "widgets/controls/TextBackgrounds.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace controltest;

namespace {
const QColor kGrey(0xF2, 0xF2, 0xF2);

template <typename Field>
struct Placed {
    Host host;
    Field* field = new Field(&host);
    Placed()
    {
        textBackgrounds().TextBackgrndColorGrey = kGrey;
        field->move(10, 10);
        field->show();
        host.activateWindow();
    }
    ~Placed() { textBackgrounds() = TextBackgrounds(); }
};
} // namespace

TEST(CCTextField, DesignedShape)
{
    CCTextField tall;
    CCTextFieldSmall small;
    EXPECT_EQ(tall.size(), QSize(280, 30));
    EXPECT_EQ(tall.TextField1()->geometry(), QRect(0, 7, 280, 23));
    EXPECT_EQ(small.size(), QSize(280, 23));
    EXPECT_EQ(small.TextField1()->geometry(), QRect(0, 5, 280, 18));
    EXPECT_FALSE(tall.TextField1()->hasFrame());

    // The field follows the container's width and keeps its top and height.
    Placed<CCTextField> shown;
    shown.field->resize(400, 50);
    EXPECT_EQ(shown.field->TextField1()->geometry(), QRect(0, 7, 400, 23));
}

TEST(CCTextField, TextDefaultReadsWhatWasTyped)
{
    Placed<CCTextField> p;
    p.field->setTextDefault(QStringLiteral("assigned"));
    p.field->TextField1()->setFocus();
    p.field->TextField1()->selectAll();
    QTest::keyClicks(p.field->TextField1(), QStringLiteral("typed"));
    EXPECT_EQ(p.field->textDefault(), QString("typed"));
    EXPECT_EQ(p.field->mtextDefault, QString("assigned"));
}

// A password field hides what is typed; the eye at its end shows it and
// hides it again, the text untouched; a field set back to plain loses it.
TEST(CCTextField, APasswordFieldHidesItsTextUntilItsEyeIsPressed)
{
    Placed<CCTextFieldSmall> p;
    p.field->setTextDefault(QStringLiteral("rings"));
    p.field->setPasswordField(true);
    QLineEdit* line = p.field->TextField1();
    QAction* eye = PasswordReveal::eye(line);
    ASSERT_TRUE(eye);
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    EXPECT_EQ(eye->toolTip(), "Show password");
    const struct {
        QLineEdit::EchoMode mode;
        const char* tip;
    } presses[] = {{QLineEdit::Normal, "Hide password"}, {QLineEdit::Password, "Show password"}};
    for (const auto& press : presses) {
        eye->trigger();
        EXPECT_EQ(line->echoMode(), press.mode);
        EXPECT_EQ(eye->toolTip(), press.tip);
        EXPECT_EQ(p.field->textDefault(), "rings");
    }
    p.field->setPasswordField(true);
    EXPECT_EQ(line->actions().size(), 1) << "one eye, however often it is set";
    p.field->setPasswordField(false);
    EXPECT_EQ(line->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(PasswordReveal::eye(line));
}

TEST(CCTextField, PasswordCueAndCaret)
{
    Placed<CCTextFieldSmall> p;
    p.field->setPasswordField(true);
    EXPECT_EQ(p.field->TextField1()->echoMode(), QLineEdit::Password);
    p.field->setPasswordField(false);
    EXPECT_EQ(p.field->TextField1()->echoMode(), QLineEdit::Normal);

    p.field->setTextDefault(QStringLiteral("abc"));
    p.field->setCueTextDefault(QStringLiteral("Album name"));
    EXPECT_EQ(p.field->TextField1()->placeholderText(), QString("Album name"));

    // The small field puts the caret at the start with nothing selected.
    p.field->TextField1()->setFocus();
    p.field->TextField1()->selectAll();
    p.field->setTextDefault(QStringLiteral("new text"));
    EXPECT_EQ(p.field->TextField1()->cursorPosition(), 0);
    EXPECT_FALSE(p.field->TextField1()->hasSelectedText());

    Placed<CCTextField> tall;
    tall.field->setTextDefault(QStringLiteral("new text"));
    EXPECT_EQ(tall.field->TextField1()->cursorPosition(), 8);
}

TEST(CCTextField, BackgroundTakenAtOpen)
{
    CCTextField own;
    own.HasBackColor = true;
    own.BackColor = QColor(10, 20, 30);
    Placed<CCTextField> p; // the application's grey, whatever was designed
    Host host;
    auto* chosen = new CCTextField(&host);
    chosen->HasBackColor = true;
    chosen->BackColor = QColor(10, 20, 30);
    QSignalSpy opening(chosen, &CCTextFieldBase::Opening);
    chosen->show();
    EXPECT_EQ(chosen->BackColor, QColor(10, 20, 30));
    EXPECT_EQ(opening.count(), 1);
    EXPECT_EQ(p.field->BackColor, kGrey);

    Placed<CCTextFieldSmall> small;
    EXPECT_EQ(small.field->BackColor, QColor(0xFF, 0xFF, 0xFF));
}

TEST(CCTextField, OverrideColourShowsAroundTheField)
{
    Placed<CCTextField> p;
    p.field->OverrideBGColor = true;
    p.field->setBgcolor(QColor(255, 0, 0));
    p.field->repaint();
    const QImage painted = shot(p.field);
    EXPECT_EQ(at(painted, 100, 3), QColor(255, 0, 0));
    EXPECT_EQ(p.field->TextField1()->palette().color(QPalette::Base), kGrey);
}

TEST(CCTextField, AShownFieldIsPaintedOnceAndThenRests)
{
    // Painting must not ask for more painting: a window holding a field
    // would otherwise redraw without end and never get to its input.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    Placed<CCTextFieldSmall> p;
    QTest::qWait(100);
    p.field->installEventFilter(&counter);
    p.field->TextField1()->installEventFilter(&counter);
    p.field->update();
    QTest::qWait(300);
    EXPECT_LE(counter.paints, 4);
}

TEST(CCTextField, SmallFieldPassesOnKeysAndFocus)
{
    Placed<CCTextFieldSmall> p;
    QSignalSpy keys(p.field, &CCTextFieldSmall::KeyDownText);
    QSignalSpy got(p.field, &CCTextFieldBase::GotFocusTextField);
    QSignalSpy lost(p.field, &CCTextFieldSmall::LostFocusTextField);
    QSignalSpy changed(p.field, &CCTextFieldBase::TextChanged);
    QLineEdit other(&p.host);
    other.show();

    p.field->TextField1()->setFocus();
    QTest::keyClick(p.field->TextField1(), Qt::Key_A);
    QTest::keyClick(p.field->TextField1(), Qt::Key_Return);
    QTest::keyClick(p.field->TextField1(), Qt::Key_Enter);
    other.setFocus();
    ASSERT_EQ(keys.count(), 3);
    EXPECT_EQ(keys.at(0).at(0).toString(), QString("a"));
    EXPECT_EQ(keys.at(1).at(0).toString(), QString("\r"));
    EXPECT_EQ(keys.at(2).at(0).toString(), QString(QChar(3)));
    // The key went on to the field after the event.
    EXPECT_EQ(p.field->textDefault(), QString("a"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(got.count(), 1);
    EXPECT_EQ(lost.count(), 1);
}
