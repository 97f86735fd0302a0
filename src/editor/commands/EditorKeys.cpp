#include "editor/commands/EditorKeys.h"

#include "model/ZeelGroup.h"

#include <QKeyEvent>
#include <cmath>

namespace EditorKeys {

QString keyText(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Escape:
        return QString(QChar(kEscape));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(kReturn));
    case Qt::Key_Backspace:
        return QString(QChar(kBackspace));
    case Qt::Key_Delete:
        return QString(QChar(kDelete));
    case Qt::Key_Left:
        return QString(QChar(kLeft));
    case Qt::Key_Right:
        return QString(QChar(kRight));
    case Qt::Key_Up:
        return QString(QChar(kUp));
    case Qt::Key_Down:
        return QString(QChar(kDown));
    default:
        break;
    }
    // With Control held a desktop types a control character (Control + A is
    // 1): the handler wants the letter.
    const bool command = event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (command && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
        const QChar letter(u'a' + (event.key() - Qt::Key_A));
        return QString(event.modifiers() & Qt::ShiftModifier ? letter.toUpper() : letter);
    }
    return event.text();
}

ushort keyCode(const QString& key)
{
    return key.isEmpty() ? 0 : key.at(0).unicode();
}

PointerBand pointerBand(QPoint pointer, int panelWidth, int canvasHeight, int stripTop, int stripHeight)
{
    const int x = pointer.x();
    const int y = pointer.y();
    if (!(0 < x && x < panelWidth))
        return PointerBand::None;
    if (0 < y && y < canvasHeight)
        return PointerBand::Canvas;
    if (canvasHeight < y && y < stripTop + stripHeight)
        return PointerBand::Strip;
    return PointerBand::None;
}

bool maximisesToSpread(const ZeelGroup& group, double albumWidth)
{
    return group.width() > albumWidth / 2 || group.isCenteredToSpread() || group.persistMaxSpread;
}

Centring centringFor(const QList<std::shared_ptr<ZeelGroup>>& groups, double albumWidth)
{
    // Whole pixels, cut toward zero; from the top of the stacking order down.
    qint64 L = 0;
    qint64 R = 0;
    bool first = true;
    for (qsizetype i = groups.size() - 1; i >= 0; --i) {
        const std::shared_ptr<ZeelGroup>& g = groups.at(i);
        if (!g || !g->selected)
            continue;
        if (first) {
            L = qint64(std::trunc(g->left));
            R = qint64(std::trunc(g->Right()));
            first = false;
            continue;
        }
        if (double(L) > g->left)
            L = qint64(std::trunc(g->left));
        if (g->Right() > double(R))
            R = qint64(std::trunc(g->Right()));
    }
    const double W = double(R - L);
    const double half = albumWidth / 2;
    if (albumWidth * 0.16666666666666666 > double(L) && half >= W)
        return Centring::LeftPage;
    if (double(R) > albumWidth * 0.8333333333333334 && half >= W)
        return Centring::RightPage;
    return Centring::Spread;
}

} // namespace EditorKeys
