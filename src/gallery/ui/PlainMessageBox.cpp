#include "gallery/ui/PlainMessageBox.h"

#include "app/Answers.h"
#include "ui/WindowKeyboard.h"

#include <QMessageBox>
#include <QPointer>

namespace {
PlainMessageBox::Presenter& installed()
{
    static PlainMessageBox::Presenter presenter;
    return presenter;
}
} // namespace

namespace PlainMessageBox {

void setPresenter(Presenter presenter)
{
    installed() = std::move(presenter);
}

void show(QWidget* parent, const QString& text, const QString& title)
{
    // Asked as every box is: once the program ends nothing is put to the
    // photographer, a quit decides with nothing on show (the text kept),
    // and a quit given while the box shows takes its OK and goes on.
    Question question;
    question.kind = Question::Kind::Notice;
    question.text = text;
    question.title = title;
    const Presenter presenter = installed();
    Answers::askShownBy(question, [parent, presenter](const Question& asked) {
        if (presenter) {
            presenter(parent, asked.text, asked.title);
            return Answer{};
        }
        QMessageBox box(parent);
        box.setTextFormat(Qt::PlainText);
        box.setText(asked.text);
        box.setWindowTitle(asked.title);
        box.setStandardButtons(QMessageBox::Ok);
        box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        WindowKeyboard::adoptBox(&box);
        Answers::whenWithdrawn([box = QPointer<QMessageBox>(&box)] {
            if (box)
                box->done(QDialog::Rejected);
        });
        box.exec();
        return Answer{};
    });
}

} // namespace PlainMessageBox
