#include "shell/AnswerPresenter.h"

#include "shell/KeptFileDialogs.h"
#include "shell/ZSMsgBoxWindow.h"
#include "ui/WindowKeyboard.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {
// A question whose album goes is withdrawn: its box closes as if by
// nothing (QDialog::done, which no box of the program refuses).
void closeWhenWithdrawn(QDialog& box)
{
    Answers::whenWithdrawn([box = QPointer<QDialog>(&box)] {
        if (box)
            box->done(QDialog::Rejected);
    });
}

Answer buttonQuestion(const Question& q)
{
    QMessageBox box(q.alertIcon ? QMessageBox::Warning : QMessageBox::Question, QString(), q.text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setInformativeText(q.explanation);
    QList<QAbstractButton*> buttons;
    for (int i = 0; i < q.buttons.size(); ++i) {
        const QString& caption = q.buttons[i];
        const auto role = caption.compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0
            ? QMessageBox::RejectRole
            : (i == 0 ? QMessageBox::AcceptRole : QMessageBox::DestructiveRole);
        buttons << box.addButton(caption, role);
    }
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    WindowKeyboard::adoptBox(&box);
    closeWhenWithdrawn(box);
    box.exec();
    Answer a;
    a.button = static_cast<int>(buttons.indexOf(box.clickedButton()));
    if (a.button >= 0 && q.buttons.value(a.button).compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0)
        a.button = -1;
    a.accepted = a.button >= 0;
    return a;
}
} // namespace

Answer AnswerPresenter::present(const Question& q)
{
    Answer a;
    switch (q.kind) {
    case Question::Kind::Notice:
    case Question::Kind::YesNo: {
        ZSMsgBoxWindow box(q.text, q.kind == Question::Kind::YesNo, q.alertIcon, QApplication::activeWindow());
        closeWhenWithdrawn(box);
        box.ShowModal();
        a.accepted = box.result;
        a.button = box.result ? 0 : 1;
        return a;
    }
    case Question::Kind::Buttons:
        return buttonQuestion(q);
    case Question::Kind::OpenFile:
    case Question::Kind::OpenFiles:
    case Question::Kind::OpenFolder:
    case Question::Kind::SaveFile: {
        QFileDialog& dialog = KeptFileDialogs::forQuestion(q);
        closeWhenWithdrawn(dialog);
        // The files as the dialog's OK gave them: asking the dialog again
        // walks its whole selection once more (hundreds of photos chosen).
        QStringList files;
        const QMetaObject::Connection taken =
            QObject::connect(&dialog, &QFileDialog::filesSelected, [&files](const QStringList& chosen) { files = chosen; });
        const bool chosen = dialog.exec() == QDialog::Accepted;
        QObject::disconnect(taken);
        KeptFileDialogs::release(dialog);
        if (chosen) {
            if (files.isEmpty())
                files = dialog.selectedFiles();
            if (q.kind == Question::Kind::OpenFiles)
                a.paths = files;
            a.path = files.value(0);
        }
        break;
    }
    case Question::Kind::Colour: {
        QColorDialog dialog(q.colour, QApplication::activeWindow());
        dialog.setWindowTitle(q.text);
        WindowKeyboard::adopt(&dialog);
        closeWhenWithdrawn(dialog);
        a.colour = dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
        a.accepted = a.colour.isValid();
        a.button = a.accepted ? 0 : -1;
        return a;
    }
    }
    a.accepted = !a.path.isEmpty();
    a.button = a.accepted ? 0 : -1;
    return a;
}
