#pragma once
// The system's alert sound, through one hook that tests replace.
#include <functional>

namespace SystemBeep {
// Installs a beeper; an empty one restores the system's.
void setBeeper(std::function<void()> beeper);
void beep();
} // namespace SystemBeep
