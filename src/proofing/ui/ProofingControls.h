#pragma once
// What the proofing windows share: picture buttons showing one named
// picture in all three states, and the frame of their sheet dialogs (fixed
// size, window-modal, no close button, the theme's background, left only
// through their own buttons).
#include <QColor>
#include <QDialog>
#include <QRect>

class QKeyEvent;
class QLabel;
class ZSButtonPicture;

namespace ProofingControls {
ZSButtonPicture* pictureButton(QWidget* parent, const char* name, const QRect& geometry, const char* picture,
                               const QColor& background = QColor(0xF2, 0xF2, 0xF2));
// Fixed size, window-modal, title without close button, deleted on close,
// the theme's regular background.
void frameSheet(QDialog* dialog, const char* name, const QString& title, const QSize& size);
// A caption label in the given point size and colour.
QLabel* label(QWidget* parent, const char* name, const QRect& geometry, const QString& text, int pointSize,
              const QColor& colour, bool bold = false);
// `before` + `name` + `after` as `line` can show it whole: the name is
// shortened with an ellipsis when the line has no room for all of it. A
// word-wrapped line gives the name a line of its own at most.
QString lineNaming(const QLabel* line, const QString& before, const QString& name, const QString& after = {});
// A run's last word on its status line: wrapped within the line's width and
// as tall as the text needs, down to the bottom of the face (the run's
// progress bar under it is hidden by then), so none of it is cut off.
void showOutcome(QLabel* line, const QString& text);
// The line back to the one line of a run's progress.
void progressLine(QLabel* line);
// Escape does not close a sheet: true when the key was swallowed.
bool swallowEscape(QKeyEvent* event);
} // namespace ProofingControls
