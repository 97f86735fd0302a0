#include "gallery/ui/PlainMessageBox.h"

#include "app/Answers.h"
#include "ui/WindowKeyboard.h"

#include <QMessageBox>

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
    // Once the program ends nothing is put to the photographer, nor while
    // a quit decides (Answers).
    if (Answers::programEnding() || Answers::quitUnderWay()) {
        Answers::notice(text);
        return;
    }
    if (installed()) {
        installed()(parent, text, title);
        return;
    }
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(title);
    box.setStandardButtons(QMessageBox::Ok);
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    WindowKeyboard::adopt(&box);
    box.exec();
}

} // namespace PlainMessageBox
