#pragma once
// A drawn button showing one of three icon pictures, centred on a
// background colour that changes with the state.
#include "widgets/ButtonStateMachine.h"

#include <QColor>
#include <QImage>

class ZSButtonIcon : public ButtonStateMachine {
    Q_OBJECT
public:
    explicit ZSButtonIcon(QWidget* parent = nullptr);

    QImage iconPictureUp;
    QImage iconPictureHover;
    QImage iconPictureDown;
    QColor colorUp = QColor(0, 0, 0);
    QColor colorHover = QColor(0, 0, 0);
    QColor colorDown = QColor(0, 0, 0);

    // Fills the button while the state is none of the three texts.
    QColor BGColorForAll() const { return mBGColorForAll; }
    void setBGColorForAll(const QColor& color);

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
    bool ignoresPointerCrossing() const override;

private:
    QColor mBGColorForAll = QColor(35, 35, 35);
};
