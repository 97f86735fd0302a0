#pragma once
// The real windows behind the answer hook: the program's message box for
// notices and Yes/No questions, a button box for other questions, and the
// platform's file dialogs.
#include "app/Answers.h"

namespace AnswerPresenter {
Answer present(const Question& question);
}
