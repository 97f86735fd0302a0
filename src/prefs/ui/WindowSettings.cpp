#include "prefs/ui/WindowSettings.h"

#include "prefs/ui/SettingsServices.h"
#include "prefs/ui/ccPreferences.h"
#include "ui/WindowKeyboard.h"
#include "widgets/WidgetEnvironment.h"

#include <QApplication>
#include <QTimer>

namespace {
QWidget* mainWindowOrNull()
{
    return settingsServices().mainWindow ? settingsServices().mainWindow() : nullptr;
}
} // namespace

WindowSettings::WindowSettings(QWidget* parent)
    : QDialog(parent ? parent : mainWindowOrNull(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Settings"));
    setFixedSize(895, 680);

    m_rectangle = new QWidget(this);
    m_rectangle->setGeometry(0, 0, 895, 717);
    m_rectangle->setAutoFillBackground(true);
    QPalette fill = m_rectangle->palette();
    fill.setColor(QPalette::Window, QColor(234, 234, 234));
    m_rectangle->setPalette(fill);

    m_frame = new ccPreferences(this);
    m_frame->setGeometry(0, 0, 895, 717);

    m_timerClose = new QTimer(this);
    m_timerClose->setSingleShot(true);
    m_timerClose->setInterval(100);
    connect(m_timerClose, &QTimer::timeout, this, &WindowSettings::TimerClose_Action);

    Event_Open();
    // Escape closes it already (reject).
    WindowKeyboard::adopt(this);
    show();
    // From here on a change of size re-centres the panes.
    m_frame->setPlaced();
}

WindowSettings* WindowSettings::global()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<WindowSettings*>(widget); window && !window->m_closed)
            return window;
    return new WindowSettings();
}

void WindowSettings::Event_Open()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, widgetTheme().dayModeBackgroundRegular);
    setPalette(palette);
    m_frame->ws = this;
}

void WindowSettings::TimerClose_Action()
{
    close();
}

void WindowSettings::closeEvent(QCloseEvent* event)
{
    // Closing saves nothing: OK has saved already, and the other ways out
    // (Cancel, Escape, the title bar's close) leave the settings as they were.
    m_closed = true;
    QDialog::closeEvent(event);
}

void WindowSettings::reject()
{
    // Escape, and every close, end here; the window goes (it deletes itself
    // on closing).
    m_closed = true;
    QDialog::reject();
}
