// The windows that open over the work windows are drawn on the screen, on a
// real display with a window manager: where the proofing sign-in window or a
// message box lies, the X server shows the pixels the window paints, not a
// black or empty rectangle. Over the proofing window (and its sign-in window)
// and over the gallery window, for the program's message box, a question
// with buttons and a service's message box.
//
// The screen is read from the X server itself (the root window's pixels). A
// picture of the root made with xwd is no witness here: on this server it
// shows windows of the program that lie wholly inside another one black,
// though the server shows them drawn.
#include "support/Patience.h"
#include "../AlbumTestParts.h"
#include "../ProgramReset.h"
#include "RealDisplay.h"

#include "app/Answers.h"
#include "gallery/ui/PlainMessageBox.h"
#include "gallery/ui/WindowGallery.h"
#include "mainwindow/WindowMain.h"
#include "prefs/Preferences.h"
#include "proofing/ui/WindowGalvo.h"
#include "proofing/ui/WindowGalvoLogin.h"
#include "shell/AnswerPresenter.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The share of the window's pixels that the screen shows as the window
// paints them (0 while the window is not on the screen).
double shareDrawnOnTheScreen(QWidget* window)
{
    if (!window || !window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
        return 0;
    const QImage painted = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = window->mapToGlobal(QPoint(0, 0));
    const QImage shown = window->screen()
                             ->grabWindow(0, at.x(), at.y(), window->width(), window->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (painted.isNull() || shown.size() != painted.size())
        return 0;
    qint64 same = 0;
    for (int y = 0; y < painted.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int x = 0; x < painted.width(); ++x)
            same += (a[x] & 0xffffff) == (b[x] & 0xffffff);
    }
    return double(same) / (double(painted.width()) * painted.height());
}

// A caret that blinks meanwhile may differ; nothing more.
constexpr double kDrawn = 0.98;

bool drawnOnTheScreen(QWidget* window)
{
    return RealDisplay::waitFor([window] { return shareDrawnOnTheScreen(window) >= kDrawn; });
}

// Watches for the box opened over `below` (the modal window on top until
// then, or none); once it shows, waits (at most 10 s) for the screen to show
// it drawn, and closes it.
class BoxWatch {
public:
    BoxWatch(QWidget* below, double& share) : m_below(below), m_share(share)
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { look(); });
        m_poll.start(10);
    }

private:
    void look()
    {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box == m_below || !box->isVisible())
            return;
        m_poll.stop();
        drawnOnTheScreen(box);
        m_share = shareDrawnOnTheScreen(box);
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->done(QDialog::Accepted);
    }

    QPointer<QWidget> m_below;
    double& m_share;
    QTimer m_poll;
};

const struct {
    const char* kind;
    std::function<void(QWidget*)> open;
} kBoxes[] = {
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

class DrawnWindows : public ::testing::Test {
protected:
    DrawnWindows() : app(*App::instance()) {}

    void SetUp() override
    {
        ASSERT_TRUE(RealDisplay::present()) << "runs on a real display only (tests/support/real-display)";
        app.Event_Open();
        // The real boxes, as the program shows them.
        Answers::setTestHook([](const Question& q) { return AnswerPresenter::present(q); });
        const QString file = home.path() + "/Albums/Walk.Folvane";
        ASSERT_TRUE(AlbumTestParts::writeTextFile(file, AlbumTestParts::albumXml(1200, 600, {{}})));
        app.createMainWindow();
        ASSERT_TRUE(RealDisplay::waitFor([this] { return app.wm && app.wm->isVisible(); }));
        app.wm->OpenRecentProject(file);
        ASSERT_TRUE(app.wm->currentProject);
    }

    void TearDown() override
    {
        Answers::setTestHook({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != app.wm.data() && w->isVisible())
                w->close();
        resetProgram(app);
    }

    // Each box, opened over `window` (which has the keyboard), shows drawn.
    void expectEveryBoxDrawnOver(QWidget* window)
    {
        for (const auto& box : kBoxes) {
            SCOPED_TRACE(box.kind);
            ASSERT_TRUE(RealDisplay::waitForTheKeyboard(window));
            double share = 0;
            BoxWatch watch(QApplication::activeModalWidget(), share);
            box.open(window);
            EXPECT_GE(share, kDrawn) << "the screen shows " << int(share * 100) << "% of the box as it paints it";
        }
    }

    TempHome home;
    App& app;
};

} // namespace

TEST_F(DrawnWindows, TheSignInWindowAndBoxesOverTheProofingWindowAreDrawn)
{
    app.wm->ZSCyborgButtonAlbumGalvo_Action();
    QPointer<QWidget> login = WindowGalvoLogin::existing();
    ASSERT_TRUE(login && WindowGalvo::existing());
    EXPECT_TRUE(drawnOnTheScreen(login)) << "the screen shows " << int(shareDrawnOnTheScreen(login) * 100)
                                         << "% of the sign-in window as it paints it";
    expectEveryBoxDrawnOver(login);
}

TEST_F(DrawnWindows, TheGalleryWindowAndBoxesOverItAreDrawn)
{
    app.wm->ZSCyborgButtonGalleries_Action();
    QPointer<QWidget> gallery = WindowGallery::existing();
    ASSERT_TRUE(gallery);
    EXPECT_TRUE(drawnOnTheScreen(gallery)) << "the screen shows " << int(shareDrawnOnTheScreen(gallery) * 100)
                                           << "% of the gallery window as it paints it";
    expectEveryBoxDrawnOver(gallery);
}
