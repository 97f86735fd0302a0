#include "slideshow/WindowImagePreview.h"

#include "app/Answers.h"
#include "app/Screens.h"
#include "editor/ImageBrowser.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "slideshow/EventCanvas.h"
#include "slideshow/PreviewComposition.h"
#include "slideshow/PreviewPictures.h"
#include "ui/WindowKeyboard.h"
#include "widgets/WQButton.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/controls/SystemBeep.h"
#include "widgets/grid/WQCell.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace {
QPointer<WindowImagePreview> s_instance;

WQButton* hiddenButton(QWidget* parent, const char* name, const char* caption, int left, int top)
{
    auto* b = new WQButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, top, 44, 27);
    b->setCaption(QString::fromLatin1(caption));
    b->sticky = true;
    b->setFocusPolicy(Qt::NoFocus);
    b->setVisible(false);
    return b;
}
} // namespace

WindowImagePreview* WindowImagePreview::instance(QWidget* near)
{
    if (!s_instance) {
        s_instance = new WindowImagePreview;
        // Made where a new window appears: over the window it comes from.
        if (near && near->window()) {
            const QRect from = near->window()->frameGeometry();
            s_instance->move(from.center() - QPoint(s_instance->width() / 2, s_instance->height() / 2));
        }
        s_instance->ensurePolished();
        s_instance->Event_Open();
    }
    return s_instance;
}

WindowImagePreview* WindowImagePreview::existing()
{
    return s_instance;
}

WindowImagePreview* WindowImagePreview::open(ImageBrowser* strip, qint64 index)
{
    WindowImagePreview* window = instance(strip);
    window->currentCellIndex = index;
    window->ib = strip;
    window->setup();
    window->show();
    window->raise();
    window->activateWindow();
    window->setFocus();
    return window;
}

WindowImagePreview::WindowImagePreview()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WindowImagePreview"));
    setWindowTitle(QStringLiteral("Untitled"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(600, 400);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);

    m_canvas = new EventCanvas(this);
    m_canvas->setObjectName(QStringLiteral("Canvas1"));
    m_canvas->setGeometry(0, 0, 600, 400);
    m_canvas->Paint = [this](QPainter& g) {
        if (buffer.isNull())
            return;
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(QRect(0, 0, m_canvas->width(), m_canvas->height()), buffer);
    };
    // Every press is taken, so that its release closes the window.
    m_canvas->MouseDown = [](int, int) { return true; };
    m_canvas->MouseUp = [this](int, int) { close(); };

    // Two buttons of the layout that stay hidden below the window.
    m_button1 = hiddenButton(this, "WQButton1", "Grid", -72, 431);
    m_button2 = hiddenButton(this, "WQButton2", "Film", -25, 431);

    m_pictures = new PreviewPictures(this);
    connect(m_pictures, &PreviewPictures::arrived, this, &WindowImagePreview::pictureArrived);
    // Escape closes it already (keyPressEvent).
    WindowKeyboard::adopt(this);
}

WindowImagePreview::~WindowImagePreview() = default;

void WindowImagePreview::Event_Open()
{
    const QList<QRect> displays = Globals::screenRects();
    int index = Globals::ScreenIndex(geometry(), true, displays);
    // A window made on no display goes to the first one.
    if (index < 0)
        index = 0;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (index >= screens.size())
        return;
    setGeometry(screens.at(index)->availableGeometry());
    m_canvas->setGeometry(0, 0, width(), height());
    for (WQButton* b : {m_button1, m_button2})
        b->move(b->x(), height() + 31);
}

qint64 WindowImagePreview::cellCount() const
{
    return ib ? ib->cells.size() : 0;
}

QString WindowImagePreview::cellFile(qint64 index) const
{
    if (!ib || index < 0 || index >= ib->cells.size() || !ib->cells.at(index))
        return QString();
    const QString path = ib->cells.at(index)->filePath;
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

void WindowImagePreview::setup()
{
    m_canvas->setGeometry(0, 0, width(), height());
    const double retina = widgetRetina();
    const int w = int(std::trunc(width() * retina));
    const int h = int(std::trunc(height() * retina));
    m_awaited = -1;
    const QImage made = ModuleImage::SmartCreateNewPicture(buffer, w, h);
    if (made.isNull()) {
        Answers::notice(QStringLiteral("An error has occured. Please check that the source file is valid."));
        return;
    }
    buffer = made;
    const QString file = cellFile(currentCellIndex);
    if (file.isEmpty()) {
        PreviewComposition::drawGround(buffer);
        m_canvas->update();
        return;
    }
    m_pictures->setBufferSize(buffer.size());
    m_awaited = currentCellIndex;
    m_pictures->want(currentCellIndex, [this](qint64 i) { return cellFile(i); });
    if (const std::optional<PreviewPicture> ready = m_pictures->ready(currentCellIndex, file))
        pictureArrived(currentCellIndex);
}

void WindowImagePreview::pictureArrived(qint64 index)
{
    if (index != m_awaited)
        return;
    const QString file = cellFile(index);
    std::optional<PreviewPicture> picture = m_pictures->ready(index, file);
    if (!picture)
        return;
    m_awaited = -1;
    if (!picture->ok) {
        // The quiet load failed: loaded again here, so that the user hears
        // why (or is asked where a missing file went).
        m_pictures->forget(index);
        picture = PreviewPictures::decodeAloud(file, buffer.size());
        if (!picture->ok) {
            PreviewComposition::drawGround(buffer);
            m_canvas->update();
            return;
        }
    }
    compose(index, *picture);
}

void WindowImagePreview::compose(qint64 index, const PreviewPicture& picture)
{
    PreviewComposition::draw(buffer, picture.fitted, picture.imageSize, QFileInfo(picture.file).fileName(), index,
                             cellCount());
    m_canvas->repaint();
    emit composed(index);
}

void WindowImagePreview::step(int by)
{
    if (!ib) {
        SystemBeep::beep();
        return;
    }
    if (by > 0 && currentCellIndex >= cellCount() - 1) {
        SystemBeep::beep();
        return;
    }
    if (by < 0 && currentCellIndex <= 0) {
        SystemBeep::beep();
        return;
    }
    currentCellIndex += by;
    setup();
}

bool WindowImagePreview::Event_KeyDown(int key)
{
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
        close();
        return false;
    case Qt::Key_Right:
        step(1);
        return true;
    case Qt::Key_Left:
        step(-1);
        return true;
    default:
        return false;
    }
}

void WindowImagePreview::keyPressEvent(QKeyEvent* event)
{
    if (Event_KeyDown(event->key()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void WindowImagePreview::Event_Close()
{
    if (!ib)
        return;
    ib->drawBuffer();
    ib->repaint();
}

void WindowImagePreview::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QWidget::closeEvent(event);
}

void WindowImagePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The canvas covers the window; the picture stretches until the next setup.
    m_canvas->setGeometry(0, 0, width(), height());
}
