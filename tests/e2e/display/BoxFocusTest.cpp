// Every message box takes the keyboard when it opens, on a real display
// with a window manager, whatever the program did just before: over the
// window that has the keyboard, right after that window went, while a
// window opened just before it has not yet taken the keyboard, from the
// wait of a window whose controls were greyed for a request, and with no
// window of the program holding the keyboard. Return typed into the
// keyboard's window then answers the box.
#include "support/Patience.h"
#include "../ProgramReset.h"
#include "RealDisplay.h"

#include "app/Answers.h"
#include "gallery/ui/PlainMessageBox.h"
#include "mainwindow/WindowMain.h"
#include "prefs/Preferences.h"
#include "suppliers/SupplierPreferences.h"
#include "shell/AnswerPresenter.h"
#include "shell/App.h"
#include "support/TempHome.h"
#include "ui/WindowKeyboard.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    bool hadTheKeyboard = false;
    bool answeredByTheKey = false;
};

// Watches for the box to open; once it shows, waits (at most 5 s) for it to
// have the keyboard, then types Return into whatever has the keyboard, and
// sees the box go. A box that never has the keyboard, or that the key does
// not answer, is closed by code, so that the test goes on.
class BoxWatch {
public:
    explicit BoxWatch(Outcome& outcome) : m_outcome(outcome)
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { look(); });
        m_poll.start(5);
    }

private:
    void look()
    {
        // The box has gone (a box on the stack is gone with its window).
        if (m_seen && (!m_box || !m_box->isVisible())) {
            m_poll.stop();
            m_outcome.answeredByTheKey = m_typed && !m_forced;
            return;
        }
        if (!m_box) {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed())
                return;
            m_box = box;
            m_seen = true;
            m_since.start();
        }
        // Typed once the box has the keyboard and takes the keys that answer
        // it (it has been on the screen a moment).
        if (!m_typed && RealDisplay::hasTheKeyboard(m_box) && WindowKeyboard::takesAnswerKeys(m_box)) {
            m_outcome.hadTheKeyboard = true;
            m_typed = true;
            m_since.restart();
            EXPECT_TRUE(RealDisplay::type("Return"));
            return;
        }
        if (m_since.elapsed() > 5000 && !m_forced) {
            m_forced = true;
            if (auto* dialog = qobject_cast<QDialog*>(m_box.data()))
                dialog->done(QDialog::Accepted);
        }
    }

    Outcome& m_outcome;
    QTimer m_poll;
    QElapsedTimer m_since;
    QPointer<QWidget> m_box;
    bool m_seen = false;
    bool m_typed = false;
    bool m_forced = false;
};

// A small window of the program's kind: it takes the keyboard when it opens.
QWidget* smallWindow(QWidget* parent)
{
    auto* window = new QDialog(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(300, 120);
    new QLineEdit(window);
    WindowKeyboard::adopt(window);
    return window;
}

class BoxFocus : public ::testing::Test {
protected:
    BoxFocus() : app(*App::instance()) {}

    void SetUp() override
    {
        ASSERT_TRUE(RealDisplay::present()) << "runs on a real display only (tests/support/real-display)";
        app.Event_Open();
        // The real boxes, as the program shows them.
        Answers::setTestHook([](const Question& q) { return AnswerPresenter::present(q); });
        app.createMainWindow();
        ASSERT_TRUE(RealDisplay::waitFor([this] { return app.wm; }));
        ASSERT_TRUE(RealDisplay::waitForTheKeyboard(app.wm));
    }

    void TearDown() override
    {
        Answers::setTestHook({});
        resetProgram(app);
    }

public:
    TempHome home;
    App& app;
};

TEST_F(BoxFocus, EveryBoxTakesTheKeyboardWhenItOpens)
{
    const struct {
        const char* moment;
        std::function<void(BoxFocus&, const std::function<void(QWidget*)>&)> open;
    } moments[] = {
        {"over the window that has the keyboard",
         [](BoxFocus& test, const std::function<void(QWidget*)>& box) { box(test.app.wm); }},
        {"right after the window that had the keyboard went",
         [](BoxFocus& test, const std::function<void(QWidget*)>& box) {
             QPointer<QWidget> window = smallWindow(test.app.wm);
             window->show();
             ASSERT_TRUE(RealDisplay::waitForTheKeyboard(window));
             window->close();
             box(test.app.wm);
         }},
        {"while a window opened just before has not yet taken the keyboard",
         [](BoxFocus& test, const std::function<void(QWidget*)>& box) {
             QPointer<QWidget> window = smallWindow(test.app.wm);
             window->show();
             box(window);
             if (window)
                 window->close();
         }},
        {"from the wait of a window greyed for a request",
         [](BoxFocus& test, const std::function<void(QWidget*)>& box) {
             QPointer<QWidget> window = smallWindow(test.app.wm);
             window->show();
             ASSERT_TRUE(RealDisplay::waitForTheKeyboard(window));
             window->setEnabled(false);
             QEventLoop wait;
             QTimer::singleShot(50, &wait, &QEventLoop::quit);
             wait.exec();
             window->setEnabled(true);
             box(window);
             if (window)
                 window->close();
         }},
        {"with no window of the program holding the keyboard",
         [](BoxFocus& test, const std::function<void(QWidget*)>& box) {
             test.app.wm->hide();
             ASSERT_TRUE(RealDisplay::waitFor([] { return QGuiApplication::focusWindow() == nullptr; }));
             box(nullptr);
             test.app.wm->show();
         }},
    };
    const struct {
        const char* kind;
        std::function<void(QWidget*)> open;
    } boxes[] = {
        {"the program's message box", [](QWidget*) { Answers::notice(QStringLiteral("A message.")); }},
        {"a question with buttons",
         [](QWidget*) {
             Question q;
             q.kind = Question::Kind::Buttons;
             q.text = QStringLiteral("A question?");
             q.buttons = {QStringLiteral("Go"), QStringLiteral("Cancel")};
             Answers::ask(q);
         }},
        {"a service's message box", [](QWidget* over) { PlainMessageBox::show(over, QStringLiteral("A reply.")); }},
    };
    // The moments where the window system's answers race each other are
    // taken several times each.
    constexpr int kRounds = 15;
    for (int round = 0; round < kRounds; ++round)
    for (const auto& moment : moments) {
        for (const auto& box : boxes) {
            SCOPED_TRACE(std::string(box.kind) + " " + moment.moment + ", round " + std::to_string(round + 1));
            ASSERT_TRUE(RealDisplay::waitForTheKeyboard(app.wm));
            Outcome outcome;
            BoxWatch watch(outcome);
            moment.open(*this, [&](QWidget* over) { box.open(over); });
            EXPECT_TRUE(outcome.hadTheKeyboard) << "the box opened without the keyboard";
            EXPECT_TRUE(RealDisplay::waitFor([&] { return outcome.answeredByTheKey; }, Patience::kMs))
                << "Return did not answer the box";
            app.wm->show();
        }
    }
}

} // namespace
