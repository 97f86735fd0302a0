#pragma once
// A drawn push button showing one of three pictures, chosen by its state,
// centred on a background colour that is the same in every state.
#include "widgets/ButtonStateMachine.h"

#include <QColor>
#include <QImage>

class ZSButtonPicture : public ButtonStateMachine {
    Q_OBJECT
public:
    explicit ZSButtonPicture(QWidget* parent = nullptr);
    // A button showing the named picture (PictureResources) in every state,
    // placed at `geometry` on `background`, already in the "up" state: a
    // drawn button shows its picture only in a known state.
    static ZSButtonPicture* withOnePicture(QWidget* parent, const QString& picture, const QRect& geometry,
                                           const QColor& background = QColor(35, 35, 35));

    QImage pictureUp;
    QImage pictureHover;
    QImage pictureDown;
    // Windows that recolour their buttons' backgrounds leave this one alone.
    bool excemptFromBGColorChange = false;

    QColor BGColorForStupidWindoze() const { return mBGColorForStupidWindoze; }
    void setBGColorForStupidWindoze(const QColor& color);

signals:
    void Action();
    void MouseExit();
    void MouseOver();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void raiseAction() override { emit Action(); }
    void raiseMouseOver() override { emit MouseOver(); }
    void raiseMouseExit() override { emit MouseExit(); }

private:
    QColor mBGColorForStupidWindoze = QColor(35, 35, 35);
};
