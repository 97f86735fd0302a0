#pragma once
// The background-colour chooser: black, white, any colour from the picker,
// or an image through the spread background dialog. With an editor in
// `ccs` it edits the editor's current spread itself (one undo state per
// click that writes); with none it only reports the clicked button's name,
// for an owner such as the Output settings pane. Buttons' names are part of
// the contract: owners compare them.
#include "model/Color.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class ccZeel;
class OutputColourDefaults;
class ZSButtonPicture;

class CCBGColor : public QWidget {
    Q_OBJECT
public:
    explicit CCBGColor(QWidget* parent = nullptr);

    // The editor whose current spread the chooser edits; cleared by itself
    // when the editor goes, which leaves the chooser report-only.
    QPointer<ccZeel> ccs;
    // The spread's colour when the bubble was opened: a change away from it
    // may bring up the tip about the design defaults.
    Color oldBGColor{0, 0, 0, 0};
    // The Output settings pane, carried for an owner that reads it.
    OutputColourDefaults* ccpo = nullptr;
    // The system beep without an editor (tests replace it).
    std::function<void()> systemBeep;

    ZSButtonPicture* ZSButtonPictureTrans() const { return m_trans; }
    ZSButtonPicture* ZSButtonPictureImage() const { return m_image; }
    ZSButtonPicture* ZSButtonPictureOther() const { return m_other; }
    ZSButtonPicture* ZSButtonPictureWhite() const { return m_white; }
    ZSButtonPicture* ZSButtonPictureBlack() const { return m_black; }

    void ZSButtonPictureTrans_Action(ZSButtonPicture* button);
    void ZSButtonPictureImage_Action(ZSButtonPicture* button);
    void ZSButtonPictureOther_Action(ZSButtonPicture* button);
    void ZSButtonPictureWhite_Action(ZSButtonPicture* button);
    void ZSButtonPictureBlack_Action(ZSButtonPicture* button);

signals:
    void ButtonClicked(const QString& name);
    void hideParent();
    // The pointer left the chooser.
    void MouseExit();

protected:
    void leaveEvent(QEvent* event) override;

private:
    void setFixedColour(ZSButtonPicture* button, const Color& colour, const QString& label);
    void beep();

    ZSButtonPicture* m_black = nullptr;
    ZSButtonPicture* m_white = nullptr;
    ZSButtonPicture* m_other = nullptr;
    ZSButtonPicture* m_image = nullptr;
    ZSButtonPicture* m_trans = nullptr;
};
