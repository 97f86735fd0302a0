#pragma once
// The overlay stages that the full redraw paints into the preview picture
// after the crop overlay: alignment guides, image warning marks, safe guides
// and rulers. Each draws in picture pixels with the spread's top-left corner
// at 0, 0; `scale` is picture pixels per output pixel (Spread::spreadRTScale).
#include <QImage>
#include <QList>
#include <QString>
#include <memory>

#include <QPainter>
#include <optional>

class QRegion;
class ZeelGroup;

namespace EditorPreview {

// The picture a stage draws into, opened for drawing on first use. A stage
// that draws with no picture meets a missing object: painter() throws
// NilObjectException, which ends the redraw quietly.
class PaintTarget {
public:
    explicit PaintTarget(QImage* picture) : m_picture(picture) {}
    QPainter& painter();
    // The picture drawn into (null when there is none).
    QImage* picture() const { return m_picture; }
    // Ends drawing, so the picture can be shared without a copy.
    void end() { m_painter.reset(); }

private:
    QImage* m_picture;
    std::optional<QPainter> m_painter;
};

// One alignment guide found by the snapping, in output pixels: a line from
// (x1, y1) to (x2, y2), or with margin set the band between those corners.
struct GuideLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool margin = false;
};

// Ordinary guides in opaque yellow, margin guides as translucent highlight
// bands; a band of no positive width or height shows nothing.
void drawGuideLines(PaintTarget& target, const QList<GuideLine>& lines, double scale);

// Marks every image printed more than 20 % beyond the source pixels of its
// crop with the warning icon and records the enlargement in per cent in
// Layer::pixelationPercent, and outlines the cell of every photo that is
// missing (its white placeholder would hide the design on a light spread).
// Both are the editor's marks: the print shows neither. Throws
// NilObjectException for a missing group, base layer or image entry, or when
// the icon is null. `within`: only the items whose marks could reach into
// it are looked at (the others keep their enlargement as told).
void drawWarningMarks(PaintTarget& target, const QList<std::shared_ptr<ZeelGroup>>& groups, double scale,
                      const QImage& icon, const QRegion* within = nullptr);

// The safe-area rectangle inset v inches (v / 25.4 when units is "mm") from
// the spread's edges; nothing unless on is "true" (case ignored).
void drawSafeGuides(PaintTarget& target, const QString& on, const QString& value, const QString& units, double dpi,
                    double scale, double width, double height);

// What the rulers need of the album and the picture.
struct RulerInput {
    double albumWidth = 0, albumHeight = 0; // output pixels
    double dpi = 0;
    QString units;                          // "mm": centimetres; else inches
    double scale = 0;                       // picture pixels per output pixel
    double pictureWidth = 0, pictureHeight = 0; // Spread::spreadRTWidth / Height
    double retina = 1;
};

// The ruler step for a density of P points per unit (see drawRulers).
struct RulerStep {
    double step = 1;
    int inset = 7;
};
RulerStep rulerStep(bool centimetres, double pointsPerUnit);

// Bands, unit label, ticks, numbers and grid; returns the step chosen (the
// editor's markerStep), 0 when no ticks were drawn (an album without a
// positive resolution, width or height).
double drawRulers(PaintTarget& target, const RulerInput& in);

} // namespace EditorPreview
