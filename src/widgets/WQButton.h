#pragma once
// A button that paints its own faces: for each state ("up", "hover",
// "down") one picture is made in advance at the display's density (a
// rounded shaded face with a centred caption, or an icon, by ButtonType),
// and a paint only fills the background and copies the current face.
#include "widgets/ButtonStateMachine.h"

#include <QColor>
#include <QImage>

class WQButton : public ButtonStateMachine {
    Q_OBJECT
public:
    explicit WQButton(QWidget* parent = nullptr);

    QString Caption() const { return mCaption; }
    void setCaption(const QString& caption);

    // 1: the icon itself; 2: the icon on a coloured ground; 3: the drawn
    // face with caption; anything else: blank faces.
    int ButtonType = 0;

    bool small() const { return msmall; }
    void setSmall(bool small);

    int arcSize = 0;

    QColor BGColorForStupidWindoze() const { return mBGColorForStupidWindoze; }
    void setBGColorForStupidWindoze(const QColor& color);

    QImage iconPicture;   // for single-density faces
    QImage iconPicturex2; // for double-density faces

    QColor iconBGColorUp() const { return miconBGColorUp; }
    void setIconBGColorUp(const QColor& color);
    QColor iconBGColorHover() const { return miconBGColorHover; }
    void setIconBGColorHover(const QColor& color);
    QColor iconBGColorDown() const { return miconBGColorDown; }
    void setIconBGColorDown(const QColor& color);

    QImage BufferedUp;
    QImage BufferedHover;
    QImage BufferedDown;

    // Build and return a new down or hover face (null when there is none);
    // they do not store it.
    virtual QImage DrawDown();
    virtual QImage DrawHover();
    // Drops the faces, rebuilds them and repaints at once.
    virtual void forcerefresh();
    // Gives all three icon grounds one colour, then rebuilds and repaints.
    virtual void setAllIconBG(const QColor& color);

signals:
    void action();
    void MouseExit();
    void mouseOver();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void raiseAction() override { emit action(); }
    void raiseMouseOver() override { emit mouseOver(); }
    void raiseMouseExit() override { emit MouseExit(); }
    bool takesFocusOnPress() const override { return false; }

private:
    enum class Face { Up, Hover, Down };
    void DrawButton(bool discard);
    // The face for the current type and density; false when a needed
    // object (the icon of a ground face) is missing, the picture then
    // holding what was drawn before that point.
    bool drawFace(QImage& picture, Face face) const;
    void drawCaptionFace(QImage& picture, Face face) const;
    int density() const;
    QImage newFacePicture() const;
    const QImage& currentIcon() const;

    QString mCaption;
    bool msmall = false;
    QColor mBGColorForStupidWindoze = QColor(0x23, 0x23, 0x23);
    QColor miconBGColorUp = QColor(0, 0, 0);
    QColor miconBGColorHover = QColor(0, 0, 0);
    QColor miconBGColorDown = QColor(0, 0, 0);
};
