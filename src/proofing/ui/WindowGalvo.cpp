#include "proofing/ui/WindowGalvo.h"

#include "proofing/ProofingPanel.h"
#include "proofing/ui/CCKestrixUpload.h"
#include "proofing/ui/ProofingControls.h"
#include "proofing/ui/WindowGalvoLogin.h"
#include "ui/WindowKeyboard.h"
#include "widgets/WidgetEnvironment.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>

namespace {
QPointer<WindowGalvo>& current()
{
    static QPointer<WindowGalvo> window;
    return window;
}
} // namespace

WindowGalvo::WindowGalvo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_panel(new CCKestrixUpload(this))
{
    setObjectName(QStringLiteral("WindowGalvo"));
    setWindowTitle(QStringLiteral("Galvo Upload"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(895, 700);
    setWindowModality(Qt::WindowModal);
    // The window's background is the theme's; the panel draws none of its own.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, widgetTheme().dayModeBackgroundRegular);
    setPalette(p);
    m_panel->setObjectName(QStringLiteral("CCKestrixUpload1"));
    m_panel->setGeometry(100, 0, CCKestrixUpload::DesignWidth, CCKestrixUpload::DesignHeight);
    connect(m_panel, &CCKestrixUpload::closeRequested, this, &QWidget::close);
    connect(m_panel, &CCKestrixUpload::signInRequested, this, [this] {
        WindowGalvoLogin* login = WindowGalvoLogin::window(this);
        login->ccpu = m_panel;
        login->show();
        login->raise();
    });
    // Saving the album while the proofing view shows runs the panel's Setup.
    ProofingPanel::setSetup([] {
        if (WindowGalvo* w = existing())
            w->CCKestrixUpload1()->Setup();
    });
    // Escape is the shown face's Cancel.
    WindowKeyboard::adopt(this, {.escape = [this] { m_panel->leave(); }});
}

WindowGalvo::~WindowGalvo()
{
    if (current() == this)
        ProofingPanel::setSetup({});
}

WindowGalvo* WindowGalvo::window(QWidget* parent)
{
    if (!current())
        current() = new WindowGalvo(parent);
    return current();
}

WindowGalvo* WindowGalvo::existing() { return current(); }

void WindowGalvo::showFor(KestrixHost* host, QWidget* parent)
{
    WindowGalvo* w = window(parent);
    w->show();
    w->raise();
    w->CCKestrixUpload1()->wm = host;
    w->CCKestrixUpload1()->Setup();
}

void WindowGalvo::closeEvent(QCloseEvent* event)
{
    // The window manager's close and a quit leave as the face's Cancel does
    // while something runs: it stops, and the photographer hears how far it
    // got. (Its own request to close comes inside this close and changes
    // nothing.)
    if (m_panel->working())
        m_panel->leave();
    if (WindowGalvoLogin* login = WindowGalvoLogin::existing())
        login->close();
    m_panel->Event_Close();
    QDialog::closeEvent(event);
    // The window goes once closed: the next proofing view makes a new one,
    // and saving has no panel to refresh until then.
    if (event->isAccepted() && current() == this) {
        current() = nullptr;
        ProofingPanel::setSetup({});
    }
}

void WindowGalvo::keyPressEvent(QKeyEvent* event)
{
    // Escape (the face's Cancel) is answered where the window adopts the
    // keyboard; the dialog's own Escape, which would close it bare, never
    // runs.
    if (!ProofingControls::swallowEscape(event))
        QDialog::keyPressEvent(event);
}
