#pragma once
// Help › About Folvane: the program's name and version, its icon and a
// one-liner picked at random each time the window opens; its button closes
// it. A new window each time, kept by nobody; it stores nothing.
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>

class AppIconCanvas;
class QLabel;
class ZSButtonPicture;
class ZSLabelHeading;

class WindowAboutAlt : public QWidget {
    Q_OBJECT
public:
    // The one-liner is drawn with `seed` when given, else with the tick
    // count at opening (two windows opened within one tick show the same).
    explicit WindowAboutAlt(std::optional<std::uint32_t> seed = std::nullopt, QWidget* parent = nullptr);

    // The menu command: a new window above `over` (the main window) when
    // given and centred on it; it takes the keyboard, and Escape or Return
    // closes it.
    static WindowAboutAlt* open(QWidget* over = nullptr);

    // "Folvane version 2.14" for 2, 1, 4: no point between minor and fix.
    static QString versionLine(int major, int minor, int fix);
    // The 22 one-liners, positions 0 to 21.
    static QStringList oneLiners();
    // The position a generator seeded with `seed` draws, 0 to 21.
    static int drawPosition(std::uint32_t seed);
    // Sixtieths of a second on a monotonic clock: the default seed.
    static std::uint32_t tickCount();

    ZSLabelHeading* Label1() const { return m_label1; }
    QLabel* Label2() const { return m_label2; }
    ZSButtonPicture* ZSButtonPicture1() const { return m_close; }
    AppIconCanvas* Canvas1() const { return m_icon; }

    void ZSButtonPicture1_Action();

private:
    void CreateControls();
    void Event_Open(std::uint32_t seed);

    ZSLabelHeading* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    ZSButtonPicture* m_close = nullptr;
    AppIconCanvas* m_icon = nullptr;
};
