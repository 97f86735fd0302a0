#pragma once
// What the image preview draws, as arithmetic and one drawing routine: the
// image fitted into the picture less a 300-pixel margin and centred, the
// file's name centred under it and the position ("3 of 120") ending at the
// image's right edge, on a light grey ground. Sizes are pixels of the
// picture: at a display scale of 2 text and margin look half as large.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace PreviewComposition {

constexpr int kMargin = 300;

// Where an image of `image` pixels is drawn in a picture of `buffer`
// pixels; empty when the fitting box (the picture less the margin) or the
// image is empty.
QRect fitted(QSize buffer, QSize image);

// The largest libjpeg-turbo reduction (1, 2, 4 or 8) at which an image
// stored upright at `upright` still gives at least `target` pixels on both
// sides.
int decodeDenominator(QSize upright, QSize target);

// Baselines of the two texts in a picture `height` pixels high.
int nameBaseline(int height);
int positionBaseline(int height);

// "3 of 120".
QString positionText(qint64 index, qint64 count);

// The ground alone.
void drawGround(QImage& buffer);
// The ground, the name, the picture (already at the fitted size, or scaled
// into it) and the position text. With an empty fit box only the ground.
void draw(QImage& buffer, const QImage& picture, QSize imageSize, const QString& name, qint64 index,
          qint64 count);

} // namespace PreviewComposition
