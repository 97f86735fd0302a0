#include "dialogs/WindowBGImage.h"

#include "app/AppContext.h"
#include "app/Answers.h"
#include "app/MemoryShort.h"
#include "app/FirstRunTips.h"
#include "dialogs/BackgroundCrop.h"
#include "editor/EditorCanvas.h"
#include "editor/ImageBrowser.h"
#include "editor/ccZeel.h"
#include "editor/pictures/DecodingThreads.h"
#include "imaging/pipeline/JpegLoader.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "model/FolvaneProject.h"
#include "model/ModuleUndoRedo.h"
#include "model/PictureSource.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "ui/WindowKeyboard.h"
#include "widgets/PictureResources.h"
#include "widgets/ProgressWheel.h"
#include "widgets/WQColorSelector.h"
#include "widgets/WQSlider.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/SystemBeep.h"
#include "widgets/grid/WQCell.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

const QColor kWindowGrey(0xEA, 0xEA, 0xEA);
const QString kNoImage = QStringLiteral("No Background Image Selected");
const QString kLoadFailed = QStringLiteral("An error has occured. Please check that the source file is valid.");

QPointer<WindowBGImage>& sharedInstance()
{
    static QPointer<WindowBGImage> instance;
    return instance;
}

// The sample canvas: paints and hands the pointer to its window.
class SampleCanvas : public QWidget {
public:
    SampleCanvas(WindowBGImage* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        m_owner->Canvas1_Paint(g);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_gesture = event->button() == Qt::LeftButton
                    && m_owner->Canvas1_MouseDown(int(event->position().x()), int(event->position().y()));
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton) {
            if (m_gesture)
                m_owner->Canvas1_MouseDrag(int(event->position().x()), int(event->position().y()));
            return;
        }
        m_owner->Canvas1_MouseMove();
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_gesture = false; }
    void leaveEvent(QEvent*) override { m_owner->Canvas1_MouseExit(); }

private:
    WindowBGImage* m_owner;
    bool m_gesture = false;
};

void fillRounded(QPainter& g, const QRectF& r, double arc, const QColor& colour)
{
    QPainterPath path;
    path.addRoundedRect(r, arc / 2, arc / 2);
    g.fillPath(path, colour);
}

} // namespace

WindowBGImage* WindowBGImage::instance()
{
    QPointer<WindowBGImage>& shared = sharedInstance();
    if (!shared)
        shared = new WindowBGImage();
    return shared;
}

void WindowBGImage::closeShared()
{
    if (QPointer<WindowBGImage>& shared = sharedInstance())
        shared->close();
}

WindowBGImage::WindowBGImage(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Background Image"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(520, 363);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowGrey);
    setPalette(palette);

    m_path = new CCTextFieldSmall(this);
    m_path->setGeometry(60, 60, 244, 23);
    m_path->setCueTextDefault(QStringLiteral("Click browse..."));

    m_clear = new ZSButtonIcon(this);
    m_clear->setGeometry(304, 60, 21, 23);
    m_clear->iconPictureUp = m_clear->iconPictureHover = m_clear->iconPictureDown
        = PictureResources::picture(QStringLiteral("clearbackground"));
    m_clear->colorUp = m_clear->colorHover = m_clear->colorDown = QColor(0xFF, 0xFF, 0xFF);
    m_clear->setBGColorForAll(kWindowGrey);
    m_clear->setState(QStringLiteral("up"));
    connect(m_clear, &ZSButtonIcon::Action, this, [this] { ZSButtonIcon1_Action(); });

    m_browse = ZSButtonPicture::withOnePicture(this, QStringLiteral("greybrowse"), QRect(340, 60, 120, 23), kWindowGrey);
    connect(m_browse, &ZSButtonPicture::Action, this, [this] { ZSButtonPictureBrowse_Action(); });

    m_canvas = new SampleCanvas(this, this);
    m_canvas->setGeometry(60, 98, 400, 120);
    m_wheel = new ProgressWheel(m_canvas);
    m_wheel->setObjectName(QStringLiteral("ProgressWheel1"));
    m_wheel->setGeometry((400 - 32) / 2, (120 - 32) / 2, 32, 32);
    m_wheel->hide();

    auto* opacityLabel = new ZSLabelLight(this);
    opacityLabel->setText(QStringLiteral("Opacity"));
    opacityLabel->setGeometry(60, 233, 44, 23);

    m_colour = new WQColorSelector(this);
    m_colour->setGeometry(116, 234, 45, 20);
    connect(m_colour, &WQColorSelector::Action, this, [this] { WQColorSelector1_Action(); });

    m_opacity = new WQSlider(this);
    m_opacity->setGeometry(172, 233, 234, 23);
    m_opacity->min = 0;
    m_opacity->max = 100;
    m_opacity->AllowDecimals = false;
    m_opacity->OverRideBGcolor = true;
    m_opacity->BGColorOverride = kWindowGrey;
    m_opacity->FireChangedEvent = false;
    m_opacity->setValue(100);
    m_opacity->FireChangedEvent = true;
    connect(m_opacity, &WQSlider::ValueChanged, this, [this] { WQSliderOpacity_ValueChanged(); });

    m_opacityText = new CCTextFieldSmall(this);
    m_opacityText->setGeometry(420, 233, 40, 23);

    m_cancel = ZSButtonPicture::withOnePicture(this, QStringLiteral("greycancel"), QRect(205, 268, 120, 33), kWindowGrey);
    connect(m_cancel, &ZSButtonPicture::Action, this, [this] { ZSButtonPictureCancel_Action(); });
    m_ok = ZSButtonPicture::withOnePicture(this, QStringLiteral("greyok"), QRect(340, 268, 120, 33), kWindowGrey);
    connect(m_ok, &ZSButtonPicture::Action, this, [this] { ZSButtonPictureOK_Action(); });
    WindowKeyboard::adopt(this, {.escape = [this] { ZSButtonPictureCancel_Action(); }});
}

void WindowBGImage::setup()
{
    shouldUpdateSample = false;
    // A load of an earlier setup is not for this one.
    ++m_load;
    m_loading = false;
    m_wheel->hide();
    BGlayer = Layer::create();
    if (!spreadToEdit) {
        bgCol = Color::rgb(255, 255, 255);
        m_colour->c = bgCol.toQColor();
    } else {
        // A copy: panning, zooming and loading leave the spread's own layer
        // alone until OK.
        if (spreadToEdit->BGimage && !spreadToEdit->BGimage->ImagePath.isEmpty()) {
            BGlayer = Layer::create(spreadToEdit->BGimage.get());
            m_opacity->setValue(double(100 - spreadToEdit->BGimage->opaqueness));
        }
        m_opacityText->setTextDefault(QString::number(qint64(m_opacity->value())));
        bgCol = spreadToEdit->bgColor;
        m_colour->c = bgCol.toQColor();
        m_path->setTextDefault(BGlayer->ImagePath);
        loadBGimage(QString());
    }
    m_path->setToolTip(m_path->textDefault());
    shouldUpdateSample = true;
    UpdateSample();
}

void WindowBGImage::UpdateSample()
{
    if (!shouldUpdateSample || !ccs || !ccs->currentSpread || !ccs->currentSpread->vqp)
        return;
    const FolvaneProject* album = ccs->currentSpread->vqp;
    const double boxW = m_canvas->width() - 20;
    const double boxH = m_canvas->height() - 20;
    const int W = int(ModuleImage::getAspectRatioWidth(album->Width(), album->Height(), boxW, boxH));
    const int H = int(ModuleImage::getAspectRatioHeight(album->Width(), album->Height(), boxW, boxH));
    BGimagePreview = ModuleImage::SmartCreateNewPicture(BGimagePreview, W, H);
    if (BGimagePreview.isNull()) {
        m_canvas->repaint();
        return;
    }
    QPainter g(&BGimagePreview);
    g.fillRect(BGimagePreview.rect(), bgCol.toQColor());
    // A missing file shows the missing-file picture, as on the canvas.
    if (BGlayer && (!BGlayer->origPicture().isNull() || BGlayer->photoMissing())) {
        const QImage cropped = BGlayer->p();
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(QRect(0, 0, W, H), cropped);
    }
    g.end();
    m_canvas->repaint();
}

void WindowBGImage::loadBGimage(const QString& file)
{
    const QString path = file.isEmpty() ? m_path->textDefault() : file;
    if (path.isEmpty())
        return;
    const quint64 load = ++m_load;
    m_loading = true;
    m_wheel->show();
    m_wheel->raise();
    DecodingThreads::run<Loaded>(
        this,
        [path] {
            // What the load would have told in a box is told on the GUI
            // thread when the picture comes.
            MessageSink::WarningCollector collector;
            const ModuleImage::LoadResult result = ModuleImage::loadJPEG(path, QStringLiteral("Medium"), false);
            return Loaded{result.ok(), result.isPlaceholder(), result.picture(), collector.warnings(), result.fault};
        },
        [this, load, file, path](Loaded loaded) { loadArrived(load, file, path, loaded); },
        [path] {
            Loaded failed;
            failed.messages << MemoryShort::photoNotLoadedText(QFileInfo(path).fileName());
            failed.noMemory = true;
            return failed;
        });
}

bool WindowBGImage::loading() const
{
    return m_loading;
}

void WindowBGImage::loadArrived(quint64 load, const QString& file, const QString& path, const Loaded& loaded)
{
    // Closed, cleared or another load begun meanwhile: not this picture.
    if (load != m_load || !isVisible())
        return;
    m_loading = false;
    m_wheel->hide();
    for (const QString& message : loaded.messages)
        Answers::notice(message);
    // Nothing is wrong with the file: the picture and the setting stay as
    // they were.
    if (loaded.noMemory)
        return;
    if (file.isEmpty()) {
        if (!loaded.ok) {
            Answers::notice(kLoadFailed);
            return;
        }
        // The spread's own file, as the photos' rule has it: missing, it
        // keeps its crop as read; there again, the crop goes on the picture.
        if (loaded.placeholder)
            BGlayer->markPhotoMissing(loaded.fault);
        else
            BGlayer->forgetPhotoMissing();
        BGlayer->setPwithoutshanking(loaded.picture);
        const QString absolute = QFileInfo(path).absoluteFilePath();
        m_path->setTextDefault(absolute);
        BGlayer->ImagePath = absolute;
        UpdateSample();
        return;
    }
    const FolvaneProject* album = ccs && ccs->currentSpread ? ccs->currentSpread->vqp : nullptr;
    // A file the user chose that gives no picture is refused rather than shown
    // as a missing image.
    if (!loaded.ok || loaded.placeholder || loaded.picture.isNull() || !album || album->Height() <= 0
        || album->Width() <= 0) {
        Answers::notice(kLoadFailed);
        return;
    }
    const QImage& picture = loaded.picture;
    // A file chosen in place of a missing one brings the background back.
    BGlayer->forgetPhotoMissing();
    const QString absolute = QFileInfo(file).absoluteFilePath();
    // Another file: its frame is read anew, and its crop is on its basis.
    BGlayer->ImagePath = absolute;
    BGlayer->setImageFileFrame(PictureSource::imageFileFrame(absolute));
    BGlayer->setPwithoutshanking(picture);
    BGlayer->setCropOnPicture(BackgroundCrop::initialCrop(album->Width(), album->Height(), picture.size()));
    m_path->setTextDefault(absolute);
    m_path->setToolTip(absolute);
    UpdateSample();
}

bool WindowBGImage::WidthMaxesOutFirst() const
{
    const FolvaneProject* album = ccs && ccs->currentSpread ? ccs->currentSpread->vqp : nullptr;
    if (!album || !BGlayer)
        return false;
    return BackgroundCrop::WidthMaxesOutFirst(album->Width(), album->Height(), BGlayer->origPicture().size());
}

void WindowBGImage::WQColorSelector1_Action()
{
    QColor chosen = bgCol.toQColor();
    if (!Answers::chooseColour(QStringLiteral("Select a color for the background"), chosen))
        return;
    bgCol = Color::fromQColor(chosen);
    m_colour->c = chosen;
    m_colour->update();
    UpdateSample();
}

void WindowBGImage::WQSliderOpacity_ValueChanged()
{
    m_canvas->repaint();
    m_opacityText->setTextDefault(QString::number(qint64(m_opacity->value())));
}

void WindowBGImage::markTipSeen()
{
    if (Preferences* prefs = appContext().prefs)
        Globals::FirstRunTipMarkAsRan(*prefs, Globals::FirstRunTip::SpreadBackgroundImage);
}

void WindowBGImage::ZSButtonPictureOK_Action()
{
    if (!ccs)
        return;
    // The picture is not in yet: OK would write a layer without it.
    if (m_loading) {
        SystemBeep::beep();
        return;
    }
    if (spreadToEdit) {
        BGlayer->opaqueness = 100 - qint64(m_opacity->value());
        BGlayer->type = QStringLiteral("Background");
        spreadToEdit->BGimage = BGlayer;
        spreadToEdit->bgColor = bgCol;
        ccs->WQColorSelectorSpreadBackground()->c = bgCol.toQColor();
        ccs->WQColorSelectorSpreadBackground()->update();
        // The state goes to the spread that was edited, should the editor
        // have moved on meanwhile.
        if (spreadToEdit == ccs->currentSpread)
            ccs->addUndoState(QStringLiteral("Changing Background"));
        else
            ModuleUndoRedo::AddState(spreadToEdit.get(), QStringLiteral("Changing Background"));
        ccs->DrawPreview(true, -1);
        ccs->refreshSpreadSelector(spreadToEdit);
        ccs->CanvasBGColor()->update();
    }
    markTipSeen();
    close();
}

void WindowBGImage::ZSButtonPictureCancel_Action()
{
    markTipSeen();
    close();
}

void WindowBGImage::ZSButtonPictureBrowse_Action()
{
    QString folder;
    if (ccs && ccs->openProject()) {
        const ImageBrowser* strip = ccs->ImageBrowser1();
        if (strip && !strip->cells.isEmpty() && strip->cells.first())
            folder = QFileInfo(strip->cells.first()->filePath).absolutePath();
    }
    Question question;
    question.kind = Question::Kind::OpenFile;
    question.text = QStringLiteral("Select a Background Image");
    question.initialPath = folder;
    question.filter = QStringLiteral("JPEG (*.jfif *.jpe *.jpeg *.jpg)");
    const Answer answer = Answers::ask(question);
    if (!answer.accepted || answer.path.isEmpty() || QFileInfo(answer.path).isDir()) {
        SystemBeep::beep();
        return;
    }
    loadBGimage(answer.path);
}

void WindowBGImage::ZSButtonIcon1_Action()
{
    m_path->setTextDefault(QString());
    // A picture still to come is not wanted any more.
    ++m_load;
    m_loading = false;
    m_wheel->hide();
    if (BGlayer)
        BGlayer->blowAwayPics();
    BGlayer = Layer::create();
    UpdateSample();
}

QPointF WindowBGImage::sampleOffset() const
{
    return QPointF((m_canvas->width() - BGimagePreview.width()) / 2.0,
                   (m_canvas->height() - BGimagePreview.height()) / 2.0);
}

void WindowBGImage::Canvas1_Paint(QPainter& g)
{
    g.fillRect(m_canvas->rect(), widgetTheme().dayModeBackgroundLight);
    if (!BGimagePreview.isNull()) {
        const QPointF offset = sampleOffset();
        const QRect place(int(offset.x()), int(offset.y()), BGimagePreview.width(), BGimagePreview.height());
        g.fillRect(place, bgCol.toQColor());
        g.setOpacity(m_opacity->value() / 100.0);
        g.drawImage(place.topLeft(), BGimagePreview);
    }
    g.setOpacity(1);
    if (!BGlayer || BGlayer->origPicture().isNull()) {
        g.setPen(widgetTheme().dayModeTextColor);
        const double textWidth = g.fontMetrics().horizontalAdvance(kNoImage);
        g.drawText(QPointF(int((m_canvas->width() - textWidth) / 2), m_canvas->height() / 2), kNoImage);
    } else if (BGlayer->hover) {
        drawSliderCrop(&g, BGlayer);
    }
}

void WindowBGImage::drawSliderCrop(QPainter* g, const LayerPtr& layer)
{
    if (!g || !layer)
        return;
    const BackgroundCrop::SliderGeometry s
        = BackgroundCrop::slider(m_canvas->size(), BGimagePreview.size(), layer->zoomValue());
    layer->toolsLeft = s.strip.left();
    layer->toolsTop = s.strip.top();
    layer->toolsWidth = s.strip.width();
    layer->toolsHeight = s.strip.height();
    g->save();
    g->setRenderHint(QPainter::Antialiasing);
    fillRounded(*g, s.strip, 5, QColor(0, 0, 0, 0x99));
    fillRounded(*g, s.track, 2, Qt::white);
    if (s.fillWidth > 0)
        fillRounded(*g, QRectF(s.track.left(), s.track.top(), s.fillWidth, s.track.height()), 2,
                    widgetTheme().vqbrandcolor);
    g->setPen(Qt::NoPen);
    g->setBrush(QColor(0, 0, 0, 0x55));
    g->drawEllipse(QRectF(s.knob.left() - 1, s.knob.top(), 16, 16));
    g->setBrush(Qt::white);
    g->drawEllipse(s.knob);
    g->restore();
}

bool WindowBGImage::withinLayerCropSlider(int x, int y, const LayerPtr& layer) const
{
    if (!layer)
        return false;
    return layer->toolsLeft <= x && x <= layer->toolsLeft + layer->toolsWidth && layer->toolsTop <= y
           && y <= layer->toolsTop + layer->toolsHeight;
}

void WindowBGImage::AdjustLayersCropSlider(int x)
{
    if (!BGlayer || !BGlayer->adjustingCropSlider)
        return;
    BGlayer->setZoom(BackgroundCrop::zoomForPointer(x, BGlayer->toolsLeft, BGimagePreview.width()));
    BGlayer->hasChanged = true;
}

bool WindowBGImage::Canvas1_MouseDown(int x, int y)
{
    if (!BGlayer || BGlayer->origPicture().isNull())
        return false;
    const QPointF offset = sampleOffset();
    mouseDownX = int(x - offset.x());
    mouseDownY = int(y - offset.y());
    if (withinLayerCropSlider(x, y, BGlayer)) {
        BGlayer->adjustingCropSlider = true;
        return true;
    }
    BGlayer->adjustingCropSlider = false;
    mouseDownLayer = Layer::create(BGlayer.get());
    return true;
}

void WindowBGImage::Canvas1_MouseDrag(int x, int y)
{
    if (!BGlayer || BGlayer->origPicture().isNull())
        return;
    m_canvas->setCursor(Qt::ClosedHandCursor);
    if (BGlayer->adjustingCropSlider) {
        AdjustLayersCropSlider(x);
        UpdateSample();
        return;
    }
    if (!mouseDownLayer || BGimagePreview.isNull())
        return;
    const QPointF offset = sampleOffset();
    const double dx = x - mouseDownX - offset.x();
    const double dy = y - mouseDownY - offset.y();
    const QSizeF picture(BGlayer->origPicture().size());
    const QRectF pressed = mouseDownLayer->cropIn(picture).value_or(QRectF());
    const QRectF now = BGlayer->cropOnPicture();
    const QRectF start(pressed.left(), pressed.top(), now.width(), now.height());
    BGlayer->setCropOnPicture(
        BackgroundCrop::panned(start, dx, dy, QSizeF(BGimagePreview.size()), BGlayer->origPicture().size()));
    UpdateSample();
}

void WindowBGImage::Canvas1_MouseMove()
{
    if (!BGlayer)
        return;
    if (!BGlayer->hover) {
        BGlayer->hover = true;
        m_canvas->repaint();
    }
    if (!BGlayer->origPicture().isNull())
        m_canvas->setCursor(Qt::OpenHandCursor);
}

void WindowBGImage::Canvas1_MouseExit()
{
    if (BGlayer)
        BGlayer->hover = false;
    m_canvas->repaint();
}
