#include "mainwindow/WindowAboutAlt.h"

#include "mainwindow/AppIconCanvas.h"
#include "ui/WindowCentring.h"
#include "ui/WindowKeyboard.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVersionNumber>

#include <chrono>
#include <random>

WindowAboutAlt::WindowAboutAlt(std::optional<std::uint32_t> seed, QWidget* parent)
    : QWidget(parent, Qt::Sheet | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Folvane"));
    setFixedSize(600, 215);
    CreateControls();
    Event_Open(seed ? *seed : tickCount());
    WindowKeyboard::adopt(this, {.escape = [this] { ZSButtonPicture1_Action(); },
                                 .enter = [this] { ZSButtonPicture1_Action(); }});
}

WindowAboutAlt* WindowAboutAlt::open(QWidget* over)
{
    // Owned by the window it is opened from, and kept above it.
    auto* window = new WindowAboutAlt(std::nullopt, over);
    WindowCentring::centreOn(window, over);
    window->show();
    return window;
}

QString WindowAboutAlt::versionLine(int major, int minor, int fix)
{
    return QStringLiteral("Folvane version %1.%2%3").arg(major).arg(minor).arg(fix);
}

QStringList WindowAboutAlt::oneLiners()
{
    // Blanks at the ends and the typographic apostrophes belong to the texts.
    return {
        QStringLiteral("Folvane can bench press 405 pounds. (With each hand)"),
        QStringLiteral("Folvane once jumped over the Grand Canyon on a skateboard. But it wasn’t televised. Folvane "
                       "isn’t braggy. "),
        QStringLiteral("When Folvane runs with the bulls, the bulls move out of Folvane’s way. "),
        QStringLiteral("Folvane took your mom out to dinner (to her senior prom?) ... AND called her the next day."),
        QStringLiteral("Folvane can tell a wide-angle lens from a fisheye by the sound it makes."),
        QStringLiteral("Folvane reads the metadata of a photo before the shutter closes."),
        QStringLiteral("Folvane goes from 0-60 in 3.2 seconds. "),
        QStringLiteral("Folvane was offered a spot on the All Blacks, but declined it because the other lads just "
                       "couldn’t keep up. "),
        QStringLiteral("Folvane once laid out a 40-spread album during a single sneeze."),
        QStringLiteral("Folvane never wears mis-matched socks. "),
        QStringLiteral("Folvane is the reason the swallows return to Capistrano."),
        QStringLiteral("When Folvane plays paper/rocks/scissors, paper always wins."),
        QStringLiteral("Folvane has never met a gutter it couldn’t jump."),
        QStringLiteral("Folvane invented the iced latte. You’re welcome."),
        QStringLiteral("Folvane crops photos with its eyes closed. They still come out square."),
        QStringLiteral("Folvane never has a bad haircut/hairstyle."),
        QStringLiteral("Folvane has never lost at arm wrestling."),
        QStringLiteral("Folvane won the 2014 Le Mans.  In a ’92 Camry."),
        QStringLiteral("Folvane makes the best omelet you’ve ever tasted."),
        QStringLiteral("Folvane can parallel park a wedding album."),
        QStringLiteral("Folvane climbed Everest AND Kilimanjaro.  In the same afternoon."),
        QStringLiteral("Folvane doesn’t need a flash. The light comes to Folvane."),
    };
}

int WindowAboutAlt::drawPosition(std::uint32_t seed)
{
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> position(0, 21);
    return position(generator);
}

std::uint32_t WindowAboutAlt::tickCount()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count() * 60
                                      / 1000);
}

void WindowAboutAlt::CreateControls()
{
    m_label1 = new ZSLabelHeading(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setText(QStringLiteral("Folvane"));
    m_label1->setGeometry(162, 59, 316, 18);

    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(162, 77, 419, 37);
    m_label2->setWordWrap(true);
    m_label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette text = m_label2->palette();
    text.setColor(QPalette::WindowText, Qt::black);
    m_label2->setPalette(text);

    m_close = ZSButtonPicture::withOnePicture(this, QStringLiteral("greyok"), QRect(380, 123, 120, 33),
                                              QColor(0xEA, 0xEA, 0xEA));
    m_close->setObjectName(QStringLiteral("ZSButtonPicture1"));
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &ZSButtonPicture::Action, this, &WindowAboutAlt::ZSButtonPicture1_Action);

    m_icon = new AppIconCanvas(this);
    m_icon->setObjectName(QStringLiteral("Canvas1"));
    m_icon->setGeometry(100, 60, 48, 48);
}

void WindowAboutAlt::Event_Open(std::uint32_t seed)
{
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    m_label1->setText(versionLine(version.majorVersion(), version.minorVersion(), version.microVersion()));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, widgetTheme().dayModeBackgroundRegular);
    setPalette(background);
    m_label2->setText(oneLiners().value(drawPosition(seed)));
}

void WindowAboutAlt::ZSButtonPicture1_Action()
{
    close();
}
