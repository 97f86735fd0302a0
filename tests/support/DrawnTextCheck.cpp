#include "support/DrawnTextCheck.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTextItem>
#include <QWidget>

#include <cmath>

namespace DrawnTextCheck {
namespace {

// A scrolled view draws its rows on its viewport: the view names them.
const QWidget* namedControl(const QWidget* w)
{
    if (w && w->objectName() == QLatin1String("qt_scrollarea_viewport") && w->parentWidget())
        return w->parentWidget();
    return w;
}

QString nameOf(const QWidget* w)
{
    w = namedControl(w);
    if (!w)
        return QStringLiteral("?");
    const QString name = w->objectName();
    return name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name;
}

// The control is one of `names`, by object name or by class.
bool isOneOf(const QWidget* w, const QStringList& names)
{
    w = namedControl(w);
    if (!w)
        return false;
    for (const QString& name : names)
        if (w->objectName() == name || w->inherits(name.toLatin1().constData()))
            return true;
    return false;
}

bool isAncestor(const QWidget* ancestor, const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p == ancestor)
            return true;
    return false;
}

// Keeps what is drawn instead of drawing it.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { picture(r); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { picture(r); }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            shape(rects[i]);
    }
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            shape(QRectF(rects[i]));
    }
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPath(const QPainterPath& path) override { shape(path.boundingRect()); }
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.trimmed().isEmpty())
            return;
        // The ink, not the line box: an empty descent below digits may
        // reach past a low field without a letter being lost.
        const QRectF logical = QFontMetricsF(item.font()).tightBoundingRect(text).translated(p);
        Run r;
        r.text = text;
        r.control = nameOf(current);
        r.box = painter()->deviceTransform().mapRect(logical);
        r.visible = visibleArea();
        r.drawnBy = current;
        r.order = ++count;
        drawing.runs << r;
    }

    QRectF visibleArea() const
    {
        QRectF area = systemClip().isEmpty() ? QRectF(-1e6, -1e6, 2e6, 2e6) : QRectF(systemClip().boundingRect());
        if (painter()->hasClipping())
            area &= painter()->deviceTransform().mapRect(painter()->clipBoundingRect());
        return area;
    }

    void picture(const QRectF& r)
    {
        DrawnTextCheck::Picture p;
        p.control = nameOf(current);
        p.box = painter()->deviceTransform().mapRect(r) & visibleArea();
        p.drawnBy = current;
        if (current && window)
            p.controlBox = QRectF(QRect(current->mapTo(window, QPoint(0, 0)), current->size()));
        p.order = ++count;
        drawing.pictures << p;
    }

    // The track and bar of a progress bar: no text may lie on them.
    void shape(const QRectF& r)
    {
        if (!current || !(current->inherits("ZSProgressBar") || current->inherits("QProgressBar")))
            return;
        DrawnTextCheck::Picture p;
        p.control = nameOf(current);
        p.box = painter()->deviceTransform().mapRect(r) & visibleArea();
        p.drawnBy = current;
        p.order = ++count;
        drawing.bars << p;
    }

    QPointer<QWidget> current;
    const QWidget* window = nullptr;
    Drawing drawing;
    int count = 0;
};

class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(QSize size, double dpi) : m_size(size), m_dpi(dpi) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return int(m_size.width() * 25.4 / m_dpi);
        case PdmHeightMM:
            return int(m_size.height() * 25.4 / m_dpi);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return int(std::lround(m_dpi));
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    double m_dpi;
};

// Notes which control paints, so that each run knows its control: a
// control's paint event comes before everything it draws.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(RecordingEngine& engine) : m_engine(engine) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            m_engine.current = static_cast<QWidget*>(watched);
        return false;
    }

private:
    RecordingEngine& m_engine;
};

} // namespace

Drawing record(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    RecordingDevice device(window->size(), screen ? screen->logicalDotsPerInch() : 96.0);
    device.engine.window = window;
    {
        PaintWatch watch(device.engine);
        window->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return device.engine.drawing;
}

QStringList faults(QWidget* window, const QStringList& mayShorten)
{
    const Drawing drawing = record(window);
    QStringList found;
    auto say = [&](const Run& run, const QString& what) {
        found << QStringLiteral("%1: \"%2\" %3").arg(run.control, run.text, what);
    };
    for (const Run& run : drawing.runs) {
        // Text fields scroll their text sideways and scrolled views their
        // rows up and down: what lies beyond is reached by scrolling.
        const bool field = run.drawnBy && run.drawnBy->inherits("QLineEdit");
        const bool scrolled = run.drawnBy && run.drawnBy->parentWidget()
            && run.drawnBy->parentWidget()->inherits("QAbstractScrollArea");
        // Ink may touch the edge by a pixel without a letter lost.
        const QRectF allowed = run.visible.adjusted(-1, -1, 1, 1);
        const bool side = run.box.left() < allowed.left() || run.box.right() > allowed.right();
        const bool height = run.box.top() < allowed.top() || run.box.bottom() > allowed.bottom();
        if (side && !field)
            say(run, QStringLiteral("is cut off at the side"));
        else if (height && !scrolled)
            say(run, QStringLiteral("is cut off above or below"));
        if (run.text.contains(QChar(0x2026)) && !isOneOf(run.drawnBy, mayShorten))
            say(run, QStringLiteral("is shortened"));
        for (const QChar c : run.text)
            if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter) {
                say(run, QStringLiteral("holds a character drawn as a box (U+%1)")
                             .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
                break;
            }
        for (const Picture& bar : drawing.bars) {
            const QRectF over = bar.box & run.box;
            if (bar.drawnBy != run.drawnBy && over.width() > 1 && over.height() > 1) {
                say(run, QStringLiteral("lies on %1").arg(bar.control));
                break;
            }
        }
        for (const Picture& p : drawing.pictures) {
            if (!p.drawnBy || !run.drawnBy || isAncestor(p.drawnBy, run.drawnBy))
                continue;
            // A control's face under its own caption is its background; an
            // icon beside the caption must stay beside it.
            const bool face = p.box.width() * p.box.height() >= 0.8 * p.controlBox.width() * p.controlBox.height();
            if (p.drawnBy == run.drawnBy ? face : (p.order < run.order || isAncestor(run.drawnBy, p.drawnBy)))
                continue;
            const QRectF over = p.box & run.box;
            if (over.width() > 2 && over.height() > 2) {
                say(run, QStringLiteral("is covered by %1").arg(p.control));
                break;
            }
        }
    }
    return found;
}

} // namespace DrawnTextCheck
