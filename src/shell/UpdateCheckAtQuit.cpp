#include "shell/UpdateCheckAtQuit.h"

#include "mainwindow/StoppableFetch.h"
#include "ui/WindowKeyboard.h"
#include "update/SoftwareUpdate.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPointer<QDialog>& shown()
{
    static QPointer<QDialog> window;
    return window;
}
} // namespace

QWidget* UpdateCheckAtQuit::windowOnShow()
{
    return shown() && shown()->isVisible() ? shown().data() : nullptr;
}

void UpdateCheckAtQuit::run()
{
    if (!SoftwareUpdate::InstallerDownloaded())
        return;
    StoppableFetch fetch;
    QDialog window;
    window.setObjectName(QStringLiteral("UpdateCheckAtQuit"));
    window.setWindowTitle(QStringLiteral("Quitting Folvane"));
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QLabel(QStringLiteral("Folvane asks our server whether the update it downloaded is still the one "
                                           "to install, then installs it and quits."),
                            &window);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* stop = new QPushButton(QStringLiteral("Quit Without Installing"), &window);
    stop->setObjectName(QStringLiteral("QuitWithoutInstalling"));
    layout->addWidget(stop, 0, Qt::AlignRight);
    QObject::connect(stop, &QPushButton::clicked, &window, [&fetch] { fetch.stop(); });
    WindowKeyboard::adopt(&window, {.escape = [&fetch] { fetch.stop(); }, .enter = [&fetch] { fetch.stop(); }});
    window.resize(420, window.sizeHint().height());
    shown() = &window;
    window.show();
    SoftwareUpdate::installAtQuit([&fetch](const QString& url, int timeoutSeconds) { return fetch.get(url, timeoutSeconds); },
                                  [&fetch] { return !fetch.stopped(); });
    window.hide();
}
