// The about window and the shortcut card: their texts, places and styles,
// the one-liner draw, and how each window opens and closes.
#include "support/Patience.h"
#include "mainwindow/MenuOpeners.h"
#include "mainwindow/UtilityWindowOpeners.h"
#include "mainwindow/WindowAboutAlt.h"
#include "mainwindow/WindowShortcuts.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLight.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Restores the theme and the version a test changed.
class Restore {
public:
    Restore() : m_theme(widgetEnvironment().theme), m_version(QCoreApplication::applicationVersion()) {}
    ~Restore()
    {
        widgetEnvironment().theme = m_theme;
        QCoreApplication::setApplicationVersion(m_version);
    }

private:
    WidgetTheme m_theme;
    QString m_version;
};

// The first seed that draws `position`.
std::uint32_t seedFor(int position)
{
    for (std::uint32_t seed = 0;; ++seed)
        if (WindowAboutAlt::drawPosition(seed) == position)
            return seed;
}

TEST(AboutWindow, VersionLineJoinsMinorAndFix)
{
    EXPECT_EQ(WindowAboutAlt::versionLine(2, 1, 4), "Folvane version 2.14");
    EXPECT_EQ(WindowAboutAlt::versionLine(2, 10, 3), "Folvane version 2.103");

    Restore restore;
    QCoreApplication::setApplicationVersion(QStringLiteral("3.0.7"));
    auto* window = new WindowAboutAlt(0);
    EXPECT_EQ(window->Label1()->text(), "Folvane version 3.07");
    EXPECT_EQ(window->size(), QSize(600, 215));
    EXPECT_EQ(window->windowTitle(), "About Folvane");
    delete window;
}

TEST(AboutWindow, OneLinersAreKeptVerbatimAndEveryOneCanBeDrawn)
{
    const QStringList lines = WindowAboutAlt::oneLiners();
    ASSERT_EQ(lines.size(), 22);
    for (const QString& line : lines)
        EXPECT_TRUE(line.contains(QLatin1String("Folvane"))) << line.toStdString();
    for (const int ours : {4, 5, 8, 12, 14, 19, 21})
        EXPECT_TRUE(lines[ours].startsWith(QLatin1String("Folvane"))) << ours;
    EXPECT_EQ(lines[2], QStringLiteral("When Folvane runs with the bulls, the bulls move out of Folvane\u2019s way. "));
    EXPECT_EQ(lines[17], QStringLiteral("Folvane won the 2014 Le Mans.  In a \u201992 Camry."));
    EXPECT_EQ(lines[20], QStringLiteral("Folvane climbed Everest AND Kilimanjaro.  In the same afternoon."));
    for (const int blankAtEnd : {1, 2, 6, 7, 9})
        EXPECT_TRUE(lines[blankAtEnd].endsWith(u' ')) << blankAtEnd;

    QSet<int> drawn;
    for (std::uint32_t seed = 0; seed < 5000; ++seed) {
        const int position = WindowAboutAlt::drawPosition(seed);
        ASSERT_GE(position, 0);
        ASSERT_LE(position, 21);
        drawn.insert(position);
    }
    EXPECT_EQ(drawn.size(), 22);
}

TEST(AboutWindow, TheSeedChoosesTheLineShown)
{
    for (const int position : {0, 13, 21}) {
        WindowAboutAlt window(seedFor(position));
        EXPECT_EQ(window.Label2()->text(), WindowAboutAlt::oneLiners()[position]) << position;
    }
    // Two windows opened within the same tick get the same seed.
    const std::uint32_t tick = WindowAboutAlt::tickCount();
    EXPECT_EQ(WindowAboutAlt(tick).Label2()->text(), WindowAboutAlt(tick).Label2()->text());
}

TEST(AboutWindow, EachCommandOpensANewWindowThatItsButtonCloses)
{
    MenuOpeners openers;
    installUtilityWindowOpeners(openers);
    ASSERT_TRUE(openers.about && openers.shortcutKeys && openers.downloadAlbumCompanies);
    const QSet<QWidget*> before(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end());
    openers.about(nullptr);
    openers.about(nullptr);
    QList<QPointer<WindowAboutAlt>> opened;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w))
            if (auto* about = qobject_cast<WindowAboutAlt*>(w))
                opened << about;
    ASSERT_EQ(opened.size(), 2);
    QTest::mouseClick(opened[0]->ZSButtonPicture1(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened[0].isNull(); }, Patience::kMs));
    EXPECT_TRUE(opened[1] && opened[1]->isVisible());
    delete opened[1].data();
}

// Opened from the main window, each window stands above it, takes the
// keyboard, and its button's key closes it: Escape or Return for About,
// Escape for the shortcut card.
TEST(AboutWindow, OpensAboveTheMainWindowWithTheKeyboardAndItsKeysCloseIt)
{
    QWidget main;
    main.setGeometry(100, 100, 1000, 700);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    struct Case {
        const char* what;
        std::function<QWidget*()> open;
        Qt::Key key;
    } cases[] = {
        {"About, Escape", [&main] { return WindowAboutAlt::open(&main); }, Qt::Key_Escape},
        {"About, Return", [&main] { return WindowAboutAlt::open(&main); }, Qt::Key_Return},
        {"shortcut card, Escape", [&main] { return WindowShortcuts::open(&main); }, Qt::Key_Escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<QWidget> window(c.open());
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << "it takes the keyboard";
        EXPECT_EQ(window->windowHandle()->transientParent(), main.windowHandle()) << "kept above the main window";
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : window.data();
        QTest::keyClick(keys, c.key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, Patience::kMs));
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }
}

struct Expected {
    const char* name;
    QRect place;
    const char* text;
};

// The card as the photographer reads it, in the order it is built.
const Expected kCard[] = {
    {"ZSButtonPicture2", {380, 376, 120, 33}, ""},
    {"ZSLabel1", {100, 60, 84, 23}, "Shortcut Key"},
    {"ZSLabel3", {426, 200, 84, 23}, "g"},
    {"ZSLabel4", {302, 200, 116, 23}, "Ruler/Grid"},
    {"ZSLabel5", {236, 95, 53, 23}, "spacebar"},
    {"ZSLabel6", {100, 95, 136, 23}, "Mix it Up!"},
    {"ZSLabel7", {236, 130, 53, 36}, "shift + spacebar"},
    {"ZSLabel8", {100, 130, 136, 23}, "Previous Mix it Up!"},
    {"ZSLabel9", {236, 165, 53, 23}, "m"},
    {"ZSLabel10", {100, 165, 136, 23}, "Maximize spread/page"},
    {"ZSLabel11", {236, 200, 53, 23}, "c"},
    {"ZSLabel12", {100, 200, 136, 23}, "Center spread/page"},
    {"ZSLabel13", {236, 235, 53, 23}, "enter"},
    {"ZSLabel14", {100, 235, 136, 23}, "Bleed spread/page"},
    {"ZSLabel16", {100, 270, 136, 23}, "Crop images to square"},
    {"ZSLabel15", {236, 270, 53, 23}, "s"},
    {"ZSLabel17", {236, 305, 53, 23}, "d"},
    {"ZSLabel18", {100, 305, 136, 23}, "Crop images to 3/4"},
    {"ZSLabel19", {236, 340, 53, 23}, "f"},
    {"ZSLabel20", {100, 340, 136, 23}, "Crop images to 2/3"},
    {"ZSLabel21", {426, 95, 84, 23}, "-"},
    {"ZSLabel22", {302, 95, 116, 23}, "Decrease image size"},
    {"ZSLabel23", {426, 130, 84, 23}, "+"},
    {"ZSLabel24", {302, 130, 116, 23}, "Increase image size"},
    {"ZSLabel25", {426, 270, 84, 23}, "b"},
    {"ZSLabel26", {302, 270, 116, 23}, "Previous spread"},
    {"ZSLabel27", {426, 235, 84, 23}, "n"},
    {"ZSLabel28", {302, 235, 116, 23}, "Next spread"},
    {"ZSLabel29", {426, 305, 84, 40}, "cmd + a (Mac) ctrl + a (PC)"},
    {"ZSLabel30", {302, 305, 116, 23}, "Select all"},
    {"ZSLabel31", {426, 341, 84, 23}, "del"},
    {"ZSLabel32", {302, 341, 116, 23}, "Delete"},
    {"ZSLabel34", {302, 165, 116, 23}, "Nudge the image"},
    {"ZSLabel33", {426, 165, 84, 23}, "arrow keys"},
};

TEST(ShortcutCard, ShowsEveryControlInItsPlaceAndStyle)
{
    Restore restore;
    widgetEnvironment().theme.dayModeTextColorLight = QColor(0x99, 0x99, 0x99);
    widgetEnvironment().theme.dayModeTextColor = QColor(0x42, 0x42, 0x42);
    WindowShortcuts window;
    window.show();
    EXPECT_EQ(window.size(), QSize(600, 469));
    EXPECT_EQ(window.windowTitle(), "Shortcuts");

    QStringList built;
    for (QObject* child : window.children())
        if (child->isWidgetType())
            built << child->objectName();
    QStringList expectedNames;
    for (const Expected& e : kCard)
        expectedNames << QString::fromLatin1(e.name);
    EXPECT_EQ(built, expectedNames);

    for (const Expected& e : kCard) {
        SCOPED_TRACE(e.name);
        QWidget* control = window.control(QString::fromLatin1(e.name));
        ASSERT_TRUE(control);
        EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
        if (auto* label = qobject_cast<ThemedLabel*>(control)) {
            EXPECT_EQ(label->text(), QString::fromUtf8(e.text));
            const bool heading = qobject_cast<ZSLabelHeading*>(control) != nullptr;
            EXPECT_EQ(heading, QLatin1String(e.name) == QLatin1String("ZSLabel1"));
            EXPECT_EQ(label->TextSize(), heading ? 13 : 11);
            EXPECT_EQ(label->Bold(), heading);
            EXPECT_EQ(label->TextColor(), heading ? QColor(0x42, 0x42, 0x42) : QColor(0x99, 0x99, 0x99));
            EXPECT_EQ(label->wordWrap(), label->height() > 23);
            // A single line may grow to the right when the font needs it;
            // its text is never cut.
            EXPECT_EQ(label->pos(), e.place.topLeft());
            EXPECT_EQ(label->height(), e.place.height());
            EXPECT_GE(label->width(), e.place.width());
            if (!label->wordWrap()) {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
            }
        } else {
            EXPECT_EQ(control->geometry(), e.place);
        }
    }
}

TEST(ShortcutCard, TheTwoWrappedKeysFitTheirLabelsInTheThemeFont)
{
    WindowShortcuts window;
    window.show();
    for (const char* name : {"ZSLabel7", "ZSLabel29"}) {
        SCOPED_TRACE(name);
        auto* label = qobject_cast<QLabel*>(window.control(QString::fromLatin1(name)));
        ASSERT_TRUE(label);
        const QFontMetrics metrics(label->font());
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, label->text());
        EXPECT_LE(needed.height(), label->height());
        EXPECT_GT(needed.height(), metrics.lineSpacing()); // two lines, not one
        EXPECT_LE(needed.width(), label->width());
    }
}

TEST(ShortcutCard, TakesTheThemeBackgroundWhenItOpens)
{
    Restore restore;
    widgetEnvironment().theme.dayModeBackgroundRegular = QColor(10, 20, 30);
    WindowShortcuts first;
    EXPECT_EQ(first.palette().color(QPalette::Window), QColor(0xEA, 0xEA, 0xEA)); // not open yet
    first.show();
    EXPECT_EQ(first.palette().color(QPalette::Window), QColor(10, 20, 30));
    widgetEnvironment().theme.dayModeBackgroundRegular = QColor(40, 50, 60);
    first.hide();
    first.show();
    EXPECT_EQ(first.palette().color(QPalette::Window), QColor(10, 20, 30));
    WindowShortcuts second;
    second.show();
    EXPECT_EQ(second.palette().color(QPalette::Window), QColor(40, 50, 60));
}

TEST(ShortcutCard, TwoWindowsCloseIndependently)
{
    MenuOpeners openers;
    installUtilityWindowOpeners(openers);
    const QSet<QWidget*> before(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end());
    openers.shortcutKeys(nullptr);
    openers.shortcutKeys(nullptr);
    QList<QPointer<WindowShortcuts>> opened;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w))
            if (auto* card = qobject_cast<WindowShortcuts*>(w))
                opened << card;
    ASSERT_EQ(opened.size(), 2);
    QTest::mouseClick(opened[1]->ZSButtonPicture2(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened[1].isNull(); }, Patience::kMs));
    ASSERT_TRUE(opened[0]);
    EXPECT_TRUE(opened[0]->isVisible());
    opened[0]->close(); // the title bar's close box
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened[0].isNull(); }, Patience::kMs));
}

TEST(ShortcutCard, WithoutItsPictureTheButtonIsAPlainGreyFieldThatStillCloses)
{
    QPointer<WindowShortcuts> window = new WindowShortcuts(nullptr, QStringLiteral("no-such-picture"));
    window->show();
    ZSButtonPicture* button = window->ZSButtonPicture2();
    QImage face(button->size(), QImage::Format_RGB32);
    button->render(&face);
    for (int y = 0; y < face.height(); y += 4)
        for (int x = 0; x < face.width(); x += 4)
            ASSERT_EQ(face.pixelColor(x, y), QColor(0xEA, 0xEA, 0xEA)) << x << "," << y;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, Patience::kMs));
}

} // namespace
