#pragma once
// A drawn check box: the box picture ("checkboxblank" or "checkboxtick") at
// the left edge, vertically centred, and a one-line caption to its right on
// a flat background. A click inverts the state and raises valuedChanged.
#include <QColor>
#include <QImage>
#include <QWidget>

class VQCheckBox : public QWidget {
    Q_OBJECT
public:
    explicit VQCheckBox(QWidget* parent = nullptr);

    QColor bgcolor() const { return mbgcolor; }
    void setBgcolor(const QColor& colour);
    QString caption() const { return mcaption; }
    void setCaption(const QString& caption);
    bool state() const { return mstate; }
    // Repaints; raises no event.
    void setState(bool state);
    QColor textColor() const { return mtextColor; }
    void setTextColor(const QColor& colour);

    // Kept for hosts; the control draws straight into its paint.
    QImage buffer;
    // True: the background is bgcolor; false: the theme's light background.
    bool OverrideBGColor = false;

signals:
    void valuedChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor mbgcolor = QColor(0, 0, 0);
    QString mcaption;
    bool mstate = false;
    QColor mtextColor = QColor(0, 0, 0);
};
