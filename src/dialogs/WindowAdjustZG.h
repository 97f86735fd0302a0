#pragma once
// The image-box geometry dialog ("Adjust ZeelGroup Properties"): a floating
// window that stays in front and shows the editor's current group's width,
// height, left and top in inches, pixels or millimetres over a diagram of
// the spread. A value typed into a field is applied to the group it was
// typed for 800 ms after the last keystroke, with one undo state when the
// group changed. It goes when it is closed.
#include "editor/EditorWindows.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

class CCTextField;
class ZSButtonPicture;
class ZSLabelLight;
class ZSPopup;
class ZeelGroup;
class ccZeel;

class WindowAdjustZG : public QWidget, public GeometryDialog {
    Q_OBJECT
public:
    explicit WindowAdjustZG(QWidget* parent = nullptr);

    QPointer<ccZeel> ccs;
    // True while Update writes the fields.
    bool DontFire = true;

    // GeometryDialog
    void setUnitText(const QString& caption) override;
    void Update() override;
    void showWindow() override;
    void closeWindow() override;

    double calcForPixels(double value) const;
    double calcForUnits(qint64 pixels) const;

    CCTextField* TextfieldWidth() const { return m_width; }
    CCTextField* TextfieldHeight() const { return m_height; }
    CCTextField* TextfieldLeft() const { return m_left; }
    CCTextField* TextfieldTop() const { return m_top; }
    ZSPopup* ZSPopup1() const { return m_unit; }
    ZSLabelLight* ZSLabelStandard5() const { return m_topSuffix; }
    ZSLabelLight* ZSLabelStandard6() const { return m_leftSuffix; }
    ZSButtonPicture* ZSButtonPicture1() const { return m_ok; }
    QWidget* Canvas2() const { return m_diagram; }
    QTimer* TimerUpdateWidthHeight() { return &m_sizeTimer; }
    QTimer* TimerUpdate() { return &m_positionTimer; }

    void TimerUpdateWidthHeight_Action();
    void TimerUpdate_Action();
    void ZSPopup1_Change();
    void ZSButtonPicture1_Action();
    void Canvas2_Paint(QPainter& g);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // One field's typing not yet applied: which group it was typed for.
    struct Pending {
        bool width = false, height = false, left = false, top = false;
        std::weak_ptr<ZeelGroup> group;
    };
    void typed(CCTextField* field);
    // The pending edits of a group that is no longer current are dropped.
    void dropPendingOfOtherGroups();
    bool waiting(CCTextField* field) const;
    std::shared_ptr<ZeelGroup> currentGroup() const;
    double dpi() const;
    double albumWidth() const;
    double albumHeight() const;

    CCTextField* m_width;
    CCTextField* m_height;
    CCTextField* m_left;
    CCTextField* m_top;
    ZSLabelLight* m_topSuffix;
    ZSLabelLight* m_leftSuffix;
    ZSButtonPicture* m_ok;
    ZSPopup* m_unit;
    QWidget* m_diagram;
    QTimer m_sizeTimer;
    QTimer m_positionTimer;
    Pending m_size;
    Pending m_position;
};
