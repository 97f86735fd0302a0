#pragma once
// A window that steps aside for another one (the settings for the
// sharpening preview) and comes back: it returns where it stood, not where
// the window system or the dialog's own centring would put a newly shown
// window, and while it is away it is still the open window, not a closed one.
class QWidget;

namespace StepAside {
// Hides `window`, remembering its place on the screen.
void hide(QWidget* window);
// Shows a window hidden by hide() again at the place it was hidden from.
// A window that never stepped aside is simply shown.
void showAgain(QWidget* window);
// True from hide() until showAgain(): also while the window's own hide
// event is delivered.
bool isAside(const QWidget* window);
} // namespace StepAside
