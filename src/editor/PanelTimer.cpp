#include "editor/PanelTimer.h"

PanelTimer::PanelTimer(QObject* parent)
    : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, [this] {
        if (m_mode == 1) {
            m_mode = 0;
            stop();
        }
        if (Enabled)
            emit Action();
    });
}

void PanelTimer::setMode(int mode)
{
    m_mode = mode;
    stop();
    if (mode == 0)
        return;
    setSingleShot(mode == 1);
    start();
}

void PanelTimer::setPeriod(int ms)
{
    const bool running = isActive();
    setInterval(ms);
    if (running)
        start();
}
