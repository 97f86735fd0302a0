// Showing the spreads: Setup, stepping by hand, automatic play and the
// canvas's painting.
#include "slideshow/WindowIPS.h"

#include "imaging/pipeline/PicturePrimitives.h"
#include "model/FolvaneProject.h"
#include "slideshow/CCScreenSelector.h"
#include "slideshow/EventCanvas.h"
#include "slideshow/SpreadFrames.h"
#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonIcon.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <cmath>

qint64 WindowIPS::spreadCount() const
{
    return currentProject ? currentProject->Spreads.size() : 0;
}

QSizeF WindowIPS::pixelBox() const
{
    const double retina = widgetRetina();
    return QSizeF(m_canvas->width() * retina, m_canvas->height() * retina);
}

int WindowIPS::playMode() const
{
    return (m_timer1->isActive() || m_tickAwaitsFrame) ? 2 : 0;
}

void WindowIPS::setPlayFace(const QString& name)
{
    m_playFace = name;
    const QImage face = PictureResources::picture(name);
    m_play->iconPictureUp = face;
    m_play->iconPictureHover = face;
    m_play->iconPictureDown = face;
    m_play->update();
}

void WindowIPS::setStepButtons(qint64 index)
{
    // While the display chooser shows, the slideshow's controls wait for it.
    if (!m_chooser->isHidden())
        return;
    m_next->setVisible(index != spreadCount() - 1);
    m_previous->setVisible(index != 0);
}

void WindowIPS::caption(qint64 index)
{
    m_label->setText(QStringLiteral("Spread %1 of %2").arg(index + 1).arg(spreadCount()));
}

bool WindowIPS::showSpread(qint64 index)
{
    m_frames->setTarget(currentProject, pixelBox());
    m_awaited = index;
    m_frames->want(index);
    const std::optional<QImage> picture = m_frames->ready(index);
    if (!picture)
        return false;
    m_awaited = -1;
    currentSpreadPicture = *picture;
    m_canvas->repaint();
    emit frameShown(index);
    return true;
}

void WindowIPS::pictureArrived(qint64 index)
{
    if (index != m_awaited)
        return;
    m_awaited = -1;
    currentSpreadPicture = m_frames->ready(index).value_or(QImage());
    m_canvas->repaint();
    emit frameShown(index);
    if (m_tickAwaitsFrame) {
        m_tickAwaitsFrame = false;
        // The next tick counts from the moment this spread is on screen; a
        // spread that gave no picture ends the play.
        if (currentSpreadPicture.isNull())
            setPlayFace(QStringLiteral("slideshowplay"));
        else
            m_timer1->start();
    }
}

void WindowIPS::Setup()
{
    if (!currentProject)
        return;
    setStepButtons(CurrentSpreadIndex);
    if (CurrentSpreadIndex >= 0 && CurrentSpreadIndex < spreadCount()) {
        showSpread(CurrentSpreadIndex);
        caption(CurrentSpreadIndex);
    }
}

void WindowIPS::nextSpread()
{
    if (!currentProject)
        return;
    if (CurrentSpreadIndex >= 0 && CurrentSpreadIndex < spreadCount() - 1) {
        m_timer1->stop();
        m_tickAwaitsFrame = false;
        ++CurrentSpreadIndex;
        caption(CurrentSpreadIndex);
        showSpread(CurrentSpreadIndex);
        setPlayFace(QStringLiteral("slideshowplay"));
    }
    setStepButtons(CurrentSpreadIndex);
}

void WindowIPS::previousSpread()
{
    if (!currentProject)
        return;
    if (CurrentSpreadIndex > 0 && CurrentSpreadIndex <= spreadCount()) {
        m_timer1->stop();
        m_tickAwaitsFrame = false;
        --CurrentSpreadIndex;
        caption(CurrentSpreadIndex);
        showSpread(CurrentSpreadIndex);
        setPlayFace(QStringLiteral("slideshowplay"));
    }
    setStepButtons(CurrentSpreadIndex);
}

void WindowIPS::WQButtonIconPlay_Action()
{
    if (playMode() != 0) {
        m_timer1->stop();
        m_tickAwaitsFrame = false;
        setPlayFace(QStringLiteral("slideshowplay"));
        return;
    }
    // Without an album there is nothing to play.
    if (!currentProject)
        return;
    if (CurrentSpreadIndex >= spreadCount() - 1) {
        CurrentSpreadIndex = 0;
        Setup();
    }
    // The first tick comes a whole period after the spread is on screen.
    if (m_awaited >= 0)
        m_tickAwaitsFrame = true;
    else
        m_timer1->start();
    setPlayFace(QStringLiteral("slideshowpause"));
}

void WindowIPS::Timer1_Action()
{
    if (!currentProject)
        return;
    if (CurrentSpreadIndex < spreadCount() - 1) {
        ++CurrentSpreadIndex;
        const bool shown = showSpread(CurrentSpreadIndex);
        caption(CurrentSpreadIndex);
        if (!shown) {
            // No tick before this spread is on screen.
            m_timer1->stop();
            m_tickAwaitsFrame = true;
        } else if (currentSpreadPicture.isNull()) {
            m_timer1->stop();
            setPlayFace(QStringLiteral("slideshowplay"));
        }
        return;
    }
    m_timer1->stop();
    setPlayFace(QStringLiteral("slideshowreplay"));
}

void WindowIPS::CanvasPreview_Paint(QPainter& g)
{
    if (currentSpreadPicture.isNull())
        return;
    const double pw = currentSpreadPicture.width();
    const double ph = currentSpreadPicture.height();
    const double gw = m_canvas->width();
    const double gh = m_canvas->height();
    const int w = int(ModuleImage::getAspectRatioWidth(pw, ph, gw, gh));
    const int h = int(ModuleImage::getAspectRatioHeight(pw, ph, gw, gh));
    const int x = int(std::trunc((gw - w) / 2.0));
    const int y = int(std::trunc((gh - h) / 2.0));
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(x, y, w, h), currentSpreadPicture);
}
