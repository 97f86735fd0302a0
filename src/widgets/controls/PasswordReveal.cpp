#include "widgets/controls/PasswordReveal.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const char* const kEyeName = "showPassword";

// An eye drawn in grey; struck through while the text is hidden.
QIcon eyeIcon(bool struck)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x66, 0x66, 0x66), 2.5));
    QPainterPath lids;
    lids.moveTo(3, 16);
    lids.quadTo(16, 3, 29, 16);
    lids.quadTo(16, 29, 3, 16);
    g.drawPath(lids);
    g.setBrush(QColor(0x66, 0x66, 0x66));
    g.drawEllipse(QPointF(16, 16), 4.5, 4.5);
    if (struck) {
        g.setPen(QPen(QColor(0x66, 0x66, 0x66), 3));
        g.drawLine(QPointF(6, 27), QPointF(26, 5));
    }
    return QIcon(picture);
}

void showState(QLineEdit* field, QAction* eye)
{
    const bool hidden = field->echoMode() != QLineEdit::Normal;
    eye->setIcon(eyeIcon(hidden));
    eye->setToolTip(hidden ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
    eye->setChecked(!hidden);
}

} // namespace

QAction* PasswordReveal::eye(const QLineEdit* field)
{
    if (!field)
        return nullptr;
    for (QAction* action : field->actions())
        if (action->objectName() == QLatin1String(kEyeName))
            return action;
    return nullptr;
}

void PasswordReveal::setHidden(QLineEdit* field, bool hidden)
{
    if (!field)
        return;
    field->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    QAction* existing = eye(field);
    if (!hidden) {
        if (existing) {
            field->removeAction(existing);
            existing->deleteLater();
        }
        return;
    }
    if (existing) {
        showState(field, existing);
        return;
    }
    auto* action = new QAction(field);
    action->setObjectName(QString::fromLatin1(kEyeName));
    action->setCheckable(true);
    QObject::connect(action, &QAction::triggered, field, [field, action] {
        field->setEchoMode(field->echoMode() == QLineEdit::Normal ? QLineEdit::Password : QLineEdit::Normal);
        showState(field, action);
    });
    field->addAction(action, QLineEdit::TrailingPosition);
    showState(field, action);
}
