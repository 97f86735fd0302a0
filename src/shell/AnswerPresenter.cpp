#include "shell/AnswerPresenter.h"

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
// The save dialog: a name typed without the type's extension gets it before
// the dialog looks whether the file exists, so the question to replace a
// file is asked of the file that will be written.
class SaveDialog : public QFileDialog {
public:
    SaveDialog(const Question& q)
        : QFileDialog(QApplication::activeWindow(), q.title.isEmpty() ? q.text : q.title, q.initialPath, q.filter),
          m_extensions(q.extensions)
    {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        if (!m_extensions.isEmpty())
            setDefaultSuffix(m_extensions.first().mid(1));
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.size() == 1 && !QFileInfo(chosen.first()).isDir()) {
            const QString named = Answers::withExtension(chosen.first(), m_extensions);
            if (named != chosen.first())
                selectFile(QFileInfo(named).fileName());
        }
        QFileDialog::accept();
    }

private:
    QStringList m_extensions;
};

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
    WindowKeyboard::adopt(&box);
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
    case Question::Kind::OpenFile: {
        QFileDialog dialog(QApplication::activeWindow(), q.text, q.initialPath, q.filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        WindowKeyboard::adopt(&dialog);
        closeWhenWithdrawn(dialog);
        if (dialog.exec() == QDialog::Accepted)
            a.path = dialog.selectedFiles().value(0);
        break;
    }
    case Question::Kind::OpenFiles: {
        QFileDialog dialog(QApplication::activeWindow(), q.title.isEmpty() ? q.text : q.title, q.initialPath,
                           q.filter);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        if (!q.title.isEmpty() && !q.text.isEmpty())
            dialog.setLabelText(QFileDialog::FileName, q.text);
        if (!q.acceptCaption.isEmpty())
            dialog.setLabelText(QFileDialog::Accept, q.acceptCaption);
        dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancel"));
        WindowKeyboard::adopt(&dialog);
        closeWhenWithdrawn(dialog);
        if (dialog.exec() == QDialog::Accepted)
            a.paths = dialog.selectedFiles();
        a.path = a.paths.value(0);
        break;
    }
    case Question::Kind::OpenFolder: {
        QFileDialog dialog(QApplication::activeWindow(), q.text, q.initialPath);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        WindowKeyboard::adopt(&dialog);
        closeWhenWithdrawn(dialog);
        if (dialog.exec() == QDialog::Accepted)
            a.path = dialog.selectedFiles().value(0);
        break;
    }
    case Question::Kind::SaveFile: {
        SaveDialog dialog(q);
        WindowKeyboard::adopt(&dialog);
        closeWhenWithdrawn(dialog);
        if (dialog.exec() == QDialog::Accepted)
            a.path = dialog.selectedFiles().value(0);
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
