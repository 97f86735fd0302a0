#pragma once
// The standard modal message box with one OK button, showing plain text
// only (a service's reply may hold markup, which is never rendered), window
// modal to its parent. Tests replace the presenter so that nothing blocks.
#include <QString>
#include <functional>

class QWidget;

namespace PlainMessageBox {
using Presenter = std::function<void(QWidget* parent, const QString& text, const QString& title)>;
// Installs a presenter; an empty one restores the real box.
void setPresenter(Presenter presenter);
void show(QWidget* parent, const QString& text, const QString& title = QString());
} // namespace PlainMessageBox
