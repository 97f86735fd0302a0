#pragma once
// The program's file dialogs, each made once and kept for the run. A file
// dialog writes Qt's own record of its state ("QtProject.conf", flushed to
// the disk with a lock file beside it) when it is destroyed: made for every
// question, the window waited for that write after every OK (tens of
// milliseconds on a quiet disk, tenths of a second on a busy one). Kept, a
// dialog of each kind is set up anew for every question (its title, its
// folder and file, its parent), and the record is never written while the
// program runs.
#include "app/Answers.h"

class QFileDialog;

namespace KeptFileDialogs {
// The dialog for `question` (one of the file kinds), set up for it, over the
// active window, not yet shown.
QFileDialog& forQuestion(const Question& question);
// Once answered: the dialog lets go of the window it was shown over, so
// that window's going takes nothing with it, and its completion list goes.
void release(QFileDialog& dialog);
} // namespace KeptFileDialogs
