#include "widgets/WQPopup.h"

#include "widgets/MenuPopUp.h"
#include "widgets/WQPopupFace.h"

#include <QMouseEvent>
#include <QPainter>

WQPopup::WQPopup(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void WQPopup::setCurrentText(const QString& text)
{
    mCurrentText = text;
    repaint();
}

void WQPopup::mousePressEvent(QMouseEvent* event)
{
    // Taken only so that the release comes here.
    event->accept();
}

void WQPopup::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    QMenu root;
    // Items are kept as written: no trimming, an empty entry stays an item.
    const QStringList items = CommaSeperatedOptions.split(QLatin1Char(','));
    for (const QString& item : items) {
        QAction* entry = root.addAction(item);
        entry->setCheckable(true);
        entry->setChecked(item.compare(mCurrentText, Qt::CaseInsensitive) == 0);
    }
    QAction* choice = MenuPopUp::popUp(root);
    if (!choice)
        return;
    setCurrentText(choice->text());
    emit Change();
}

void WQPopup::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    drawWQPopup(mCurrentText, g, size());
}
