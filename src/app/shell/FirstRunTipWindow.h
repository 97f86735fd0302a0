#pragma once
// The borderless, top-most window that shows a first-run tip bubble. A
// release inside the OK button's rectangle closes it; one inside the link's
// rectangle opens the link (the bounds are exclusive).
#include <QImage>
#include <QRect>
#include <QWidget>

class FirstRunTipWindow : public QWidget {
    Q_OBJECT
public:
    // `picture` in pixels at `retina`; `window`, `button` and `link` in points.
    FirstRunTipWindow(const QImage& picture, double retina, const QRect& window, const QRect& button,
                      const QRect& link, const QString& urlString);

    QRect buttonRect() const { return m_button; }
    QRect linkRect() const { return m_link; }
    QString urlString() const { return m_url; }

    // What a release at window point (x, y) does: close, open the link, or
    // nothing. Returns true when it did something.
    bool releaseAt(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    QRect m_button;
    QRect m_link;
    QString m_url;
};
