#pragma once
// The margin-colour chooser: no colour, black, white or any colour from the
// picker. With an editor in `ccs` a press changes the margins of the
// editor's current group and records one undo state; with none it only
// reports the pressed button's name (owners compare these names).
#include <QPointer>
#include <QWidget>

class ccZeel;
class OutputColourDefaults;
class ZSButtonPicture;
struct Color;

class CCMarginColor : public QWidget {
    Q_OBJECT
public:
    explicit CCMarginColor(QWidget* parent = nullptr);

    // The editor whose current group the chooser edits; cleared by itself
    // when the editor goes, which leaves the chooser report-only.
    QPointer<ccZeel> ccs;
    // The Output settings pane, for the settings bubble window that reads it.
    OutputColourDefaults* ccpo = nullptr;

    ZSButtonPicture* ZSButtonPictureTrans() const { return m_trans; }
    ZSButtonPicture* ZSButtonPictureBlack() const { return m_black; }
    ZSButtonPicture* ZSButtonPictureWhite() const { return m_white; }
    ZSButtonPicture* ZSButtonPictureOther() const { return m_other; }

    void ZSButtonPictureTrans_Action(ZSButtonPicture* button);
    void ZSButtonPictureBlack_Action(ZSButtonPicture* button);
    void ZSButtonPictureWhite_Action(ZSButtonPicture* button);
    void ZSButtonPictureOther_Action(ZSButtonPicture* button);

signals:
    void buttonClicked(const QString& name);
    void hideParent();
    // The pointer left the chooser.
    void MouseExit();

protected:
    void leaveEvent(QEvent* event) override;

private:
    // The editor when it has a current spread and group, else null.
    ccZeel* editorWithGroup() const;
    // The closing steps of a fixed-colour press, after the group is written.
    void finishFixedColour(ccZeel& editor, const QString& label);

    ZSButtonPicture* m_trans = nullptr;
    ZSButtonPicture* m_black = nullptr;
    ZSButtonPicture* m_white = nullptr;
    ZSButtonPicture* m_other = nullptr;
};
