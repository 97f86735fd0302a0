#include "mainwindow/WindowShortcuts.h"

#include "mainwindow/ShortcutCard.h"
#include "ui/WindowCentring.h"
#include "ui/WindowKeyboard.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLight.h"

WindowShortcuts::WindowShortcuts(QWidget* parent, const QString& closeFace)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Shortcuts"));
    setFixedSize(600, 469);
    // The stored colour, until the window opens and takes the theme's.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xEA, 0xEA, 0xEA));
    setPalette(background);
    CreateControls(closeFace);
    WindowKeyboard::adopt(this, {.escape = [this] { ZSButtonPicture2_Action(); }});
}

WindowShortcuts* WindowShortcuts::open(const QWidget* over)
{
    auto* window = new WindowShortcuts();
    WindowCentring::centreOn(window, over);
    window->show();
    return window;
}

void WindowShortcuts::CreateControls(const QString& closeFace)
{
    for (const ShortcutCard::Control& c : ShortcutCard::controls()) {
        if (c.kind == ShortcutCard::Kind::CloseButton) {
            m_close = ZSButtonPicture::withOnePicture(this, closeFace, c.geometry, QColor(0xEA, 0xEA, 0xEA));
            m_close->setObjectName(c.name);
            m_close->setFocusPolicy(Qt::NoFocus);
            connect(m_close, &ZSButtonPicture::Action, this, &WindowShortcuts::ZSButtonPicture2_Action);
            continue;
        }
        ThemedLabel* label = c.kind == ShortcutCard::Kind::Heading ? static_cast<ThemedLabel*>(new ZSLabelHeading(this))
                                                                   : new ZSLabelLight(this);
        label->setObjectName(c.name);
        label->setText(c.text);
        label->setGeometry(c.geometry);
        label->setWordWrap(c.multiline);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTransparent(true);
        label->setFocusPolicy(Qt::NoFocus);
    }
}

QWidget* WindowShortcuts::control(const QString& name) const
{
    return findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

void WindowShortcuts::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void WindowShortcuts::Event_Open()
{
    // Read once: a later change of the theme does not reach an open card.
    QPalette background = palette();
    background.setColor(QPalette::Window, widgetTheme().dayModeBackgroundRegular);
    setPalette(background);
    // The labels have their theme font now. One that the font resolved on
    // this system would cut short (the bold heading) grows to the right,
    // where the card leaves room, rather than lose letters.
    for (ThemedLabel* label : findChildren<ThemedLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->wordWrap())
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2;
        if (needed > label->width())
            label->resize(needed, label->height());
    }
}

void WindowShortcuts::ZSButtonPicture2_Action()
{
    close();
}
