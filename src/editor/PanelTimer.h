#pragma once
// A timer owned by its panel, driven by a mode: 0 off, 1 fires once Period
// milliseconds after the mode is set, 2 fires every Period milliseconds.
// Its action runs on the main event loop.
#include <QTimer>

class PanelTimer : public QTimer {
    Q_OBJECT
public:
    explicit PanelTimer(QObject* parent = nullptr);

    int Mode() const { return m_mode; }
    void setMode(int mode);
    int Period() const { return interval(); }
    void setPeriod(int ms);
    bool Enabled = true;

signals:
    void Action();

private:
    int m_mode = 0;
};
