#include "editor/colours/BubbleOutline.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>

namespace {

// Where the body and the arrow go in an outline of a given size.
struct OutlinePlan {
    bool known = false;
    double width = 0, height = 0;
    double bodyX = 0, bodyY = 0;
    QPointF tip, base1, base2;
};

OutlinePlan planFor(const BubbleOutlineSizes& s, const QString& code)
{
    const double W = double(s.W), Hb = double(s.Hb), A = double(s.A), R = s.R;
    const QString c = code.toUpper();
    OutlinePlan p;
    p.known = true;
    const bool vertical = c == QLatin1String("NM") || c == QLatin1String("NW") || c == QLatin1String("NE")
                          || c == QLatin1String("SE") || c == QLatin1String("SW");
    if (vertical) {
        p.width = W;
        p.height = Hb + A;
    } else {
        p.width = W + A;
        p.height = Hb;
    }
    if (c == QLatin1String("NM")) {
        p.bodyY = A - 1;
        p.tip = {W / 2 + A / 2, 0};
        p.base1 = {W / 2 - A / 2, A};
        p.base2 = {W / 2 + 3 * A / 2, A};
    } else if (c == QLatin1String("NW")) {
        p.bodyY = A - 1;
        p.tip = {R + A, 0};
        p.base1 = {R, A};
        p.base2 = {R + 2 * A, A};
    } else if (c == QLatin1String("NE")) {
        p.bodyY = A;
        p.tip = {W - R - A, 0};
        p.base1 = {W - R - 2 * A, A};
        p.base2 = {W - R, A};
    } else if (c == QLatin1String("EN")) {
        p.tip = {W + A, A};
        p.base1 = {W, 1.5 * A};
        p.base2 = {W, 0.5 * A};
    } else if (c == QLatin1String("ES")) {
        p.tip = {W + A, Hb - A};
        p.base1 = {W, Hb - 1.5 * A};
        p.base2 = {W, Hb - 0.5 * A};
    } else if (c == QLatin1String("SE")) {
        p.tip = {W - A, Hb + A};
        p.base1 = {W - 1.5 * A, Hb};
        p.base2 = {W - 0.5 * A, Hb};
    } else if (c == QLatin1String("SW")) {
        p.tip = {A, Hb + A};
        p.base1 = {1.5 * A, Hb};
        p.base2 = {0.5 * A, Hb};
    } else if (c == QLatin1String("WS")) {
        p.bodyX = A;
        p.tip = {0, Hb - A};
        p.base1 = {A, Hb - 1.5 * A};
        p.base2 = {A, Hb - 0.5 * A};
    } else if (c == QLatin1String("WN")) {
        p.bodyX = A;
        p.tip = {0, A};
        p.base1 = {A, 1.5 * A};
        p.base2 = {A, 0.5 * A};
    } else {
        return OutlinePlan{};
    }
    return p;
}

int cut(double v)
{
    return static_cast<int>(std::trunc(v));
}

QPoint cut(const QPointF& p)
{
    return QPoint(cut(p.x()), cut(p.y()));
}

// The body: the rounded box in the back colour on the key colour.
QImage bodyPicture(const BubbleOutlineSizes& s, const BubbleOutlineShape& shape)
{
    if (s.W < 1 || s.Hb < 1)
        return QImage();
    QImage body(int(s.W), int(s.Hb), QImage::Format_ARGB32_Premultiplied);
    if (body.isNull())
        return body;
    body.fill(shape.keyColour);
    QPainter g(&body);
    g.setPen(Qt::NoPen);
    g.setBrush(shape.backColour);
    // K is the width and height of each corner's ellipse, so half of it is
    // the radius the rounded rectangle takes.
    g.drawRoundedRect(QRectF(0, 0, double(s.W), double(s.Hb)), s.K / 2.0, s.K / 2.0);
    return body;
}

} // namespace

BubbleOutlineSizes bubbleOutlineSizes(const BubbleOutlineShape& shape)
{
    BubbleOutlineSizes s;
    s.A = std::llround(double(shape.arrowSize) * shape.scale);
    s.W = static_cast<qint64>(std::trunc(double(shape.width) * shape.scale));
    s.Hb = static_cast<qint64>(std::trunc(double(shape.height - shape.arrowSize) * shape.scale));
    s.R = double(shape.arcSize) * shape.scale;
    s.K = static_cast<qint64>(std::trunc(double(shape.arcSize) * shape.scale));
    return s;
}

QImage makeVQshape(const BubbleOutlineShape& shape, const QString& arrowCode)
{
    const BubbleOutlineSizes s = bubbleOutlineSizes(shape);
    const QImage body = bodyPicture(s, shape);
    const OutlinePlan plan = planFor(s, arrowCode);
    if (!plan.known || plan.width < 1 || plan.height < 1 || plan.width > 32767 || plan.height > 32767)
        return QImage();
    QImage outline(cut(plan.width), cut(plan.height), QImage::Format_ARGB32_Premultiplied);
    if (outline.isNull())
        return outline;
    outline.fill(shape.keyColour);
    QPainter g(&outline);
    if (!body.isNull())
        g.drawImage(QPoint(cut(plan.bodyX), cut(plan.bodyY)), body);
    g.setPen(Qt::NoPen);
    g.setBrush(shape.backColour);
    g.drawPolygon(QPolygon({cut(plan.tip), cut(plan.base1), cut(plan.base2)}));
    return outline;
}
