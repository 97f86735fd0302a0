#include "widgets/controls/CCTextField.h"

#include "widgets/controls/PasswordReveal.h"
#include "widgets/controls/TextBackgrounds.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

TextBackgrounds& textBackgrounds()
{
    static TextBackgrounds backgrounds;
    return backgrounds;
}

namespace {
constexpr int kDesignedWidth = 280;
// What a single-line field keeps free beside its text at each side.
constexpr int kFieldSideRoom = 2;
const QColor kGrey(0xF2, 0xF2, 0xF2);
const QColor kWhite(0xFF, 0xFF, 0xFF);
} // namespace

CCTextFieldBase::CCTextFieldBase(const Design& design, QWidget* parent)
    : QWidget(parent)
    , BackColor(design.background)
    , m_field(new QLineEdit(this))
    , m_design(design)
{
    setFocusPolicy(Qt::NoFocus); // the container itself never takes the focus
    resize(kDesignedWidth, design.height);
    m_field->setObjectName(QStringLiteral("TextField1"));
    m_field->setFrame(false);
    m_field->setGeometry(0, design.fieldTop, kDesignedWidth, design.fieldHeight);
    QFont font = m_field->font();
    font.setPixelSize(11);
    m_field->setFont(font);
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, design.background);
    palette.setColor(QPalette::Text, QColor(0, 0, 0));
    m_field->setPalette(palette);
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, [this] { emit TextChanged(); });
}

void CCTextFieldBase::setCueTextDefault(const QString& cue)
{
    mcueTextDefault = cue;
    m_field->setPlaceholderText(cue);
}

void CCTextFieldBase::setPasswordField(bool password)
{
    PasswordReveal::setHidden(m_field, password);
}

QString CCTextFieldBase::textDefault() const
{
    return m_field->text();
}

void CCTextFieldBase::setTextDefault(const QString& text)
{
    mtextDefault = text;
    m_field->setText(text);
}

int CCTextFieldBase::widthShowing(const QString& text) const
{
    const QFontMetrics metrics(m_field->font());
    const QMargins margins = m_field->textMargins();
    const int overhangs = text.isEmpty() ? 0
                                         : std::max(0, -metrics.leftBearing(text.front()))
                                               + std::max(0, -metrics.rightBearing(text.back()));
    const int caret = 1;
    return metrics.horizontalAdvance(text) + overhangs + caret + 2 * kFieldSideRoom + margins.left() + margins.right();
}

bool CCTextFieldBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && fieldEvent(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool CCTextFieldBase::fieldEvent(QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        emit GotFocusTextField();
    return false;
}

void CCTextFieldBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void CCTextFieldBase::Event_Open()
{
    if (!HasBackColor)
        BackColor = openingBackground();
    emit Opening();
    repaint();
}

void CCTextFieldBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The field keeps its top and height and follows the container's width.
    m_field->setGeometry(0, m_design.fieldTop, width(), m_design.fieldHeight);
}

void CCTextFieldBase::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.fillRect(rect(), OverrideBGColor ? mbgcolor : BackColor);
    // The field keeps the container's own background even while the rest of
    // the container shows the override colour. A new palette repaints the
    // field by itself; asking for more painting from here would start the
    // container's own painting over and over.
    if (m_field->palette().color(QPalette::Base) != BackColor) {
        QPalette palette = m_field->palette();
        palette.setColor(QPalette::Base, BackColor);
        m_field->setPalette(palette);
    }
}

CCTextField::CCTextField(QWidget* parent)
    : CCTextFieldBase(Design{30, 7, 23, kGrey}, parent)
{
}

QColor CCTextField::openingBackground() const
{
    return textBackgrounds().TextBackgrndColorGrey;
}

CCTextFieldSmall::CCTextFieldSmall(QWidget* parent)
    : CCTextFieldBase(Design{23, 5, 18, kWhite}, parent)
{
}

QColor CCTextFieldSmall::openingBackground() const
{
    return textBackgrounds().TextBackgrndColor;
}

void CCTextFieldSmall::setTextDefault(const QString& text)
{
    CCTextFieldBase::setTextDefault(text);
    TextField1()->setCursorPosition(0);
    TextField1()->deselect();
}

bool CCTextFieldSmall::fieldEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the keypad is told apart from Return, as hosts expect.
        const QString text = key->key() == Qt::Key_Enter ? QString(QChar(3)) : key->text();
        emit KeyDownText(text);
        return false; // the key always goes on to the field
    }
    case QEvent::FocusOut:
        emit LostFocusTextField();
        return false;
    default:
        return CCTextFieldBase::fieldEvent(event);
    }
}
