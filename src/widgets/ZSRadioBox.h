#pragma once
// A drawn option box: a 16-point circle at the left, filled in the brand
// colour with a small inner dot when chosen, and a caption to its right. As a
// radio member a click chooses it and a click on a chosen box does nothing;
// with `standalone` it is an on/off toggle. The host clears the other
// members of a group in its valuedChanged handler.
#include <QColor>
#include <QString>
#include <QWidget>

class ZSRadioBox : public QWidget {
    Q_OBJECT
public:
    explicit ZSRadioBox(QWidget* parent = nullptr);

    bool state() const { return mstate; }
    void setState(bool state);
    QString caption() const { return mcaption; }
    void setCaption(const QString& caption);
    QColor textColor() const { return mtextColor; }
    void setTextColor(const QColor& color);
    QColor bgcolor() const { return mbgcolor; }
    void setBgcolor(const QColor& color);

    bool OverrideBGColor = false;
    bool standalone = false;

signals:
    void valuedChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool mstate = false;
    QString mcaption;
    QColor mtextColor = QColor(0, 0, 0);
    QColor mbgcolor = QColor(0, 0, 0);
};
