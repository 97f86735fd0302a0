#include "bridge/PatternTextures.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace PatternTextures {

const QList<Pattern>& all()
{
    // "BROWN.jpg" follows "BROWNWITHDOTS.jpg", and "CANVAS" is written as
    // "CANVAS1.jpg": the sibling looks for these names.
    static const QList<Pattern> patterns = {
        {QStringLiteral("BLACKANDWHITE.jpg"), QStringLiteral("BLACK AND WHITE")},
        {QStringLiteral("BLUEWITHHEARTS.jpg"), QStringLiteral("BLUE WITH HEARTS")},
        {QStringLiteral("BROWNANDORANGE.jpg"), QStringLiteral("BROWN AND ORANGE")},
        {QStringLiteral("BROWNWITHDOTS.jpg"), QStringLiteral("BROWN WITH DOTS")},
        {QStringLiteral("BROWN.jpg"), QStringLiteral("BROWN")},
        {QStringLiteral("CANVAS1.jpg"), QStringLiteral("CANVAS")},
        {QStringLiteral("CARBON.jpg"), QStringLiteral("CARBON")},
        {QStringLiteral("CHEVRON1.jpg"), QStringLiteral("CHEVRON 1")},
        {QStringLiteral("CHEVRON2.jpg"), QStringLiteral("CHEVRON 2")},
        {QStringLiteral("CHEVRON3.jpg"), QStringLiteral("CHEVRON 3")},
        {QStringLiteral("GREEN.jpg"), QStringLiteral("GREEN")},
        {QStringLiteral("GREYANDGREEN.jpg"), QStringLiteral("GREY AND GREEN")},
        {QStringLiteral("HONEYCOMB.jpg"), QStringLiteral("HONEYCOMB")},
        {QStringLiteral("HOUNDSTOOTH.jpg"), QStringLiteral("HOUNDS TOOTH")},
        {QStringLiteral("LEATHER1.jpg"), QStringLiteral("LEATHER 1")},
        {QStringLiteral("LEATHER2.jpg"), QStringLiteral("LEATHER 2")},
        {QStringLiteral("LEATHER3.jpg"), QStringLiteral("LEATHER 3")},
        {QStringLiteral("PINKANDRED.jpg"), QStringLiteral("PINK AND RED")},
        {QStringLiteral("PUZZLE.jpg"), QStringLiteral("PUZZLE")},
        {QStringLiteral("SKULLZ.jpg"), QStringLiteral("SKULLZ")},
        {QStringLiteral("WAVES.jpg"), QStringLiteral("WAVES")},
        {QStringLiteral("WOOD.jpg"), QStringLiteral("WOOD")},
    };
    return patterns;
}

namespace {
// The artwork's file: the name in lower case, blanks as hyphens.
QString resourceOf(const QString& texture)
{
    return QStringLiteral(":/patterns/%1.svg").arg(texture.toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
}

QImage draw(const QString& texture)
{
    QSvgRenderer renderer(resourceOf(texture));
    if (!renderer.isValid())
        return QImage();
    QImage picture(renderer.defaultSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}
} // namespace

QImage picture(const QString& texture)
{
    // Patterns are written on the GUI thread only: no lock.
    static QHash<QString, QImage> drawn;
    auto found = drawn.constFind(texture);
    if (found != drawn.constEnd())
        return *found;
    const QImage picture = draw(texture);
    drawn.insert(texture, picture);
    return picture;
}

} // namespace PatternTextures
