// The crop panel's canvas: set-up for a layer, the two cached pictures it is
// painted from, the zoom slider, and the rectangle moved and resized by the
// mouse.
#include "editor/crop/CCCrop.h"

#include "app/Answers.h"
#include "app/MemoryShort.h"
#include "editor/EditorCanvas.h"
#include "editor/pictures/DecodingThreads.h"
#include "imaging/ModuleImage.h"
#include "model/Layer.h"
#include "render/DisplayFlags.h"
#include "widgets/ProgressWheel.h"
#include "widgets/WQSlider.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <cmath>

namespace {

int cut(double v)
{
    return static_cast<int>(std::trunc(v));
}

Qt::CursorShape cursorFor(const QString& anchor)
{
    if (anchor == QLatin1String("LeftTop") || anchor == QLatin1String("RightBottom"))
        return Qt::SizeFDiagCursor;
    if (anchor == QLatin1String("RightTop") || anchor == QLatin1String("LeftBottom"))
        return Qt::SizeBDiagCursor;
    if (anchor == QLatin1String("LeftCenter") || anchor == QLatin1String("RightCenter"))
        return Qt::SizeHorCursor;
    if (anchor == QLatin1String("CenterTop") || anchor == QLatin1String("CenterBottom"))
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

bool isCorner(const QString& anchor)
{
    return anchor == QLatin1String("LeftTop") || anchor == QLatin1String("RightTop")
           || anchor == QLatin1String("LeftBottom") || anchor == QLatin1String("RightBottom");
}

} // namespace

void CCCrop::setCropRect(const CropGeometry::Rect& r)
{
    cropLeft = r.left;
    cropTop = r.top;
    cropWidth = r.width;
    cropHeight = r.height;
}

void CCCrop::showWidthOnSlider(bool updateMaximum)
{
    WQSlider* slider = WQSlider1();
    slider->FireChangedEvent = false;
    if (updateMaximum)
        slider->max = static_cast<qint64>(std::trunc(pictureWidth));
    slider->setValue(cropWidth);
    slider->FireChangedEvent = true;
    slider->update();
}

void CCCrop::redrawCanvas()
{
    Canvas1()->update();
}

bool CCCrop::buttonHeld() const
{
    return m_pressed || QGuiApplication::mouseButtons() != Qt::NoButton;
}

void CCCrop::Setup()
{
    if (!currentLayer)
        return;
    const QImage picture = currentLayer->origPicture();
    if (picture.isNull())
        return;
    ++m_setups;
    p = picture;
    // A hidden panel gets its resize event only when shown: the canvas is
    // measured at the panel's present size now.
    layoutControls();

    // Until the full picture comes, and when it cannot be read, the panel
    // shows the one the layer holds (same aspect), never an earlier image.
    // A plain fill looks the same at any size: the picture the box holds.
    pFull = picture;
    ++m_decode;
    m_wheel->hide();
    if (!currentLayer->colorpic && !currentLayer->ImagePath.isEmpty()) {
        // A file that is not there is asked for here, as the loader asks on
        // the GUI thread; only the decode goes to the worker.
        QString file = currentLayer->ImagePath;
        const QFileInfo info(file);
        if (!info.exists() || info.isDir())
            file = ModuleImage::askToRelocate(info.absoluteFilePath());
        if (!file.isEmpty())
            decodeFullPicture(file);
    }

    EditorCanvas* canvas = Canvas1();
    const CropGeometry::Frame frame = CropGeometry::fit(p.width(), p.height(), canvas->width(), canvas->height());
    pictureLeft = frame.left;
    pictureTop = frame.top;
    pictureWidth = frame.width;
    pictureHeight = frame.height;
    DrawBackground();

    // The crop as shown, in the pixels of the picture the panel works on.
    const QRectF shown = currentLayer->cropIn(QSizeF(p.size())).value_or(QRectF(0, 0, p.width(), p.height()));
    const CropGeometry::Rect stored{shown.left(), shown.top(), shown.width(), shown.height()};
    setCropRect(CropGeometry::fromPicturePixels(stored, p.width(), p.height(), frame));
    showWidthOnSlider(true);
    DrawForeground();
}

void CCCrop::decodeFullPicture(const QString& path)
{
    struct Decoded {
        QImage picture;
        QStringList messages;
    };
    const quint64 decode = m_decode;
    m_wheel->show();
    m_wheel->raise();
    DecodingThreads::run<Decoded>(
        this,
        [path] {
            // What the load would have told in a box comes back to be told
            // on the GUI thread.
            MessageSink::WarningCollector collector;
            QImage full = ModuleImage::loadJPEG(path, QStringLiteral("Full"), false, QStringLiteral("sRGB")).picture();
            return Decoded{std::move(full), collector.warnings()};
        },
        [this, decode](Decoded decoded) { fullPictureArrived(decode, decoded.picture, decoded.messages); },
        [path] { return Decoded{QImage(), {MemoryShort::photoNotLoadedText(QFileInfo(path).fileName())}}; });
}

void CCCrop::fullPictureArrived(quint64 decode, const QImage& full, const QStringList& messages)
{
    // A panel closed or set up for another layer meanwhile wants none of it.
    if (decode != m_decode)
        return;
    m_wheel->hide();
    for (const QString& message : messages)
        Answers::notice(message);
    if (full.isNull())
        return;
    pFull = full;
    DrawBackground();
    redrawCanvas();
}

void CCCrop::DrawBackground()
{
    EditorCanvas* canvas = Canvas1();
    const double scale = ModuleImage::Retina;
    bufferedBackground
        = ModuleImage::SmartCreateNewPicture(bufferedBackground, cut(canvas->width() * scale), cut(canvas->height() * scale));
    if (bufferedBackground.isNull() || p.isNull())
        return;
    bufferedBackground.fill(QColor(234, 234, 234));
    if (pFull.isNull())
        return;
    QPainter g(&bufferedBackground);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    ModuleImage::DrawPictureBetter(&g, pFull, cut(pictureLeft * scale), cut(pictureTop * scale),
                                   cut(pictureWidth * scale), cut(pictureHeight * scale), 0, 0, pFull.width(),
                                   pFull.height());
}

void CCCrop::DrawForeground()
{
    EditorCanvas* canvas = Canvas1();
    bufferedForeground = ModuleImage::SmartCreateNewPicture(bufferedForeground, canvas->width(), canvas->height());
    if (!bufferedForeground.isNull()) {
        const double L = pictureLeft + cropLeft;
        const double T = pictureTop + cropTop;
        const double w = cropWidth;
        const double h = cropHeight;
        const double R = L + w;
        const double B = T + h;
        bufferedForeground.fill(Qt::transparent);
        QPainter g(&bufferedForeground);
        // The veil lightens the picture outside the rectangle.
        g.fillRect(QRect(cut(pictureLeft), cut(pictureTop), cut(pictureWidth), cut(pictureHeight)),
                   QColor(255, 255, 255, 170));
        g.setCompositionMode(QPainter::CompositionMode_Clear);
        g.fillRect(QRect(cut(L), cut(T), cut(w), cut(h)), Qt::transparent);
        g.setCompositionMode(QPainter::CompositionMode_SourceOver);

        auto line = [&g](double x1, double y1, double x2, double y2) {
            g.drawLine(QPoint(cut(x1), cut(y1)), QPoint(cut(x2), cut(y2)));
        };
        if (buttonHeld()) {
            g.setPen(QPen(QColor(255, 255, 255, 136), 1));
            line(L, T + h / 3, R - 1, T + h / 3);
            line(L, T + 2 * h / 3, R - 1, T + 2 * h / 3);
            line(L + w / 3, T, L + w / 3, B);
            line(L + 2 * w / 3, T, L + 2 * w / 3, B);
        }
        g.setPen(QPen(QColor(255, 255, 255), 2));
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRect(cut(L), cut(T), cut(w), cut(h)));

        g.setPen(QPen(QColor(17, 17, 17), 2));
        const double r = R - 2;
        const double b = B - 2;
        constexpr double mark = 6;
        line(L, T, L + mark, T);
        line(L, T, L, T + mark);
        line(r, T, r - mark, T);
        line(r, T, r, T + mark);
        line(L, b, L + mark, b);
        line(L, b, L, b - mark);
        line(r, b, r - mark, b);
        line(r, b, r, b - mark);
        line(L, T + h / 2 - 3, L, T + h / 2 + 3);
        line(r, T + h / 2 - 3, r, T + h / 2 + 3);
        line(L + w / 2 - 3, T, L + w / 2 + 3, T);
        line(L + w / 2 - 3, b, L + w / 2 + 3, b);
    }
    prevCenterX = cropLeft + cropWidth / 2;
    prevCenterY = cropTop + cropHeight / 2;
}

void CCCrop::Canvas1_Paint(QPainter& g)
{
    if (bufferedBackground.isNull())
        return;
    const QRect all(0, 0, Canvas1()->width(), Canvas1()->height());
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(all, bufferedBackground);
    if (!bufferedForeground.isNull())
        g.drawImage(QPoint(0, 0), bufferedForeground);
}

void CCCrop::WQSlider1_ValueChanged()
{
    setCropRect(CropGeometry::zoom(cropRect(), pictureFrame(), WQSlider1()->value(), ARbuttonPressed()));
    DrawForeground();
    redrawCanvas();
}

void CCCrop::centerAndRejig()
{
    setCropRect(CropGeometry::recentre(cropWidth, cropHeight, pictureFrame(), prevCenterX, prevCenterY));
    showWidthOnSlider(true);
    DrawForeground();
    redrawCanvas();
}

QString CCCrop::withinAnchor(int x, int y) const
{
    return CropGeometry::withinAnchor(cropRect(), pictureFrame(), x, y);
}

void CCCrop::Canvas1_MouseMove(int x, int y)
{
    Canvas1()->setCursor(cursorFor(withinAnchor(x, y)));
}

bool CCCrop::Canvas1_MouseDown(int x, int y)
{
    m_pressed = true;
    currentDraggedAnchor = withinAnchor(x, y);
    if (currentDraggedAnchor == QLatin1String("Inside")) {
        dragOffsetX = static_cast<qint64>(std::trunc(x - cropLeft));
        dragOffsetY = static_cast<qint64>(std::trunc(y - cropTop));
    }
    return true;
}

void CCCrop::Canvas1_MouseDrag(int x, int y)
{
    if (currentDraggedAnchor.isEmpty())
        return;
    if (currentDraggedAnchor == QLatin1String("Inside")) {
        setCropRect(CropGeometry::moveTo(cropRect(), pictureFrame(), x, y, dragOffsetX, dragOffsetY));
        DrawForeground();
        redrawCanvas();
        return;
    }
    AdjustCropRectangle(x, y, currentDraggedAnchor);
    DrawForeground();
    redrawCanvas();
    if (!(Canvas1()->eventModifiers() & Qt::ShiftModifier))
        setstickystates(QString());
}

void CCCrop::Canvas1_MouseUp(int, int)
{
    m_pressed = false;
    currentDraggedAnchor.clear();
    DrawForeground();
    redrawCanvas();
}

void CCCrop::AdjustCropRectangle(int x, int y, const QString& anchor)
{
    const bool ratioDown = ARbuttonPressed();
    const bool keep = isCorner(anchor) && ((Canvas1()->eventModifiers() & Qt::ShiftModifier) || ratioDown);
    if (anchor == QLatin1String("LeftCenter") || anchor == QLatin1String("RightCenter")
        || anchor == QLatin1String("CenterTop") || anchor == QLatin1String("CenterBottom"))
        setstickystates(QStringLiteral("allup"));
    setCropRect(CropGeometry::adjust(cropRect(), pictureFrame(), x, y, anchor, keep, ratioDown));
    showWidthOnSlider(false);
}
