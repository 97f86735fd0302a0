#pragma once
// A text label that takes one of the theme's text styles when it opens and
// then raises its own Open, so the window that placed it can still do its
// own opening work (whatever that sets stands). The style is applied once:
// a later theme change does not reach an open label.
#include <QColor>
#include <QLabel>

class ThemedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ThemedLabel(QWidget* parent = nullptr);

    QString TextFont() const { return font().family(); }
    void setTextFont(const QString& name);
    // Text size in points (one point of text is one pixel of the surface).
    int TextSize() const { return font().pixelSize(); }
    void setTextSize(int size);
    bool Bold() const { return font().bold(); }
    void setBold(bool bold);
    bool Underline() const { return font().underline(); }
    void setUnderline(bool underline);
    QColor TextColor() const;
    void setTextColor(const QColor& color);
    // A transparent label draws no background of its own.
    bool Transparent() const { return !autoFillBackground(); }
    void setTransparent(bool transparent);
    // A single line wider than `room` points is drawn shortened with an
    // ellipsis, within the room; text() stays whole. 0 draws it as it is.
    int ElideRoom() const { return m_elideRoom; }
    void setElideRoom(int room);

signals:
    void Open();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    virtual void applyStyle() = 0;

private:
    int m_elideRoom = 0;
};
