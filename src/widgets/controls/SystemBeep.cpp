#include "widgets/controls/SystemBeep.h"

#include <QApplication>

namespace {
std::function<void()>& installed()
{
    static std::function<void()> beeper;
    return beeper;
}
} // namespace

void SystemBeep::setBeeper(std::function<void()> beeper) { installed() = std::move(beeper); }

void SystemBeep::beep()
{
    if (installed())
        installed()();
    else
        QApplication::beep();
}
