#include "widgets/FocusMark.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace {

constexpr const char* kLayerName = "FocusMarkLayer";

class FocusLayer : public QWidget {
public:
    explicit FocusLayer(QWidget* control) : QWidget(control), m_control(control)
    {
        setObjectName(QString::fromLatin1(kLayerName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_control)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Coming back with its window keeps what the focus had.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_byKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                               || reason == Qt::ShortcutFocusReason;
            showMark(m_byKeyboard);
            break;
        }
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                showMark(false);
            break;
        case QEvent::Resize:
            setGeometry(m_control->rect());
            break;
        case QEvent::EnabledChange:
        case QEvent::Hide:
            if (!m_control->isEnabled() || !m_control->isVisible())
                showMark(false);
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(m_control);
        option.rect = rect();
        option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange | QStyle::State_FocusAtBorder;
        option.backgroundColor = m_control->palette().color(QPalette::Window);
        m_control->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, m_control);
    }

private:
    void showMark(bool on)
    {
        if (on) {
            setGeometry(m_control->rect());
            raise(); // above whatever the control placed on itself since
            show();
            update();
        } else {
            hide();
        }
    }

    QWidget* m_control;
    bool m_byKeyboard = false;
};

} // namespace

void FocusMark::follow(QWidget* control)
{
    if (!control || control->findChild<QWidget*>(QString::fromLatin1(kLayerName), Qt::FindDirectChildrenOnly))
        return;
    new FocusLayer(control);
}

bool FocusMark::shown(const QWidget* control)
{
    if (!control)
        return false;
    const QWidget* layer = control->findChild<QWidget*>(QString::fromLatin1(kLayerName), Qt::FindDirectChildrenOnly);
    return layer && layer->isVisible();
}
