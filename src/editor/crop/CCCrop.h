#pragma once
// The crop panel: laid over the whole editor while the photographer crops one
// image. It shows the whole picture on its canvas with the crop rectangle,
// its veil and handles, eleven sticky ratio icons, a zoom slider for the
// rectangle's width, and Cancel and Save (also Esc and Return). Only Save
// writes the layer's crop, lays the current group out again and records the
// undo state "Cropped Image".
//
// The rectangle is kept in canvas points from the displayed picture's
// top-left corner; the layer's crop is in pixels of its loaded picture `p`.
// The arithmetic is CropGeometry's; this class holds the state and controls.
#include "editor/crop/CropGeometry.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

class ccZeel;
class Layer;
class ProgressWheel;
class EditorCanvas;
class WQButton;
class WQSlider;
class ZSButtonIcon;
class ZSButtonPicture;
class ZSLabelStandard;
class QPainter;

class CCCrop : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 908;
    static constexpr int DesignHeight = 508;

    explicit CCCrop(QWidget* parent = nullptr);

    // --- state ---
    QImage bufferedBackground; // backing pixels: the grey ground and the picture
    QImage bufferedForeground; // canvas points: veil, grid, frame, marks
    ccZeel* ccs = nullptr;
    double cropHeight = 0, cropLeft = 0, cropTop = 0, cropWidth = 0;
    QString currentDraggedAnchor;
    std::shared_ptr<Layer> currentLayer;
    qint64 dragOffsetX = 0, dragOffsetY = 0;
    QImage p;     // the layer's uncropped picture: the unit of its crop
    QImage pFull; // the picture shown
    double pictureHeight = 0, pictureLeft = 0, pictureTop = 0, pictureWidth = 0;
    double prevCenterX = -1, prevCenterY = -1;

    // --- controls, by name ---
    QWidget* Rectangle1() const;
    ZSLabelStandard* ZSLabelStandard1() const;
    WQSlider* WQSlider1() const;
    EditorCanvas* Canvas1() const;
    WQButton* WQButton1to1() const;
    WQButton* WQButton3to2() const;
    WQButton* WQButton4to3() const;
    WQButton* WQButtonSpreadRatio() const;
    WQButton* WQButtonPageRatio() const;
    EditorCanvas* Canvas2() const;
    ZSButtonPicture* ZSButtonPictureCancel() const;
    ZSButtonPicture* ZSButtonPictureSave() const;
    // Turns over the canvas while the full picture is decoded.
    ProgressWheel* decodeWheel() const { return m_wheel; }
    // The eleven ratio icons in creation order (1:2 … 2:1), and one by name.
    const QList<ZSButtonIcon*>& ratioIcons() const { return m_icons; }
    ZSButtonIcon* ratioIcon(const QString& name) const;
    // The control names in creation order.
    static QStringList creationOrder();

    // --- set-up and drawing ---
    // Shows the layer's picture at once; the full picture is decoded on a
    // decoding thread and shown when it comes (the wheel turns meanwhile).
    void Setup();
    void DrawBackground();
    void DrawForeground();
    void centerAndRejig();
    void Canvas1_Paint(QPainter& g);
    void WQSlider1_ValueChanged();
    int setupCount() const { return m_setups; }

    // --- the rectangle by the mouse ---
    QString withinAnchor(int x, int y) const;
    void Canvas1_MouseMove(int x, int y);
    bool Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseDrag(int x, int y);
    void Canvas1_MouseUp(int x, int y);
    void AdjustCropRectangle(int x, int y, const QString& anchor);
    bool ARbuttonPressed() const;

    // --- ratios ---
    void setstickystates(const QString& name);
    static QString getButtonState(const ZSButtonIcon* icon, const QString& name);
    // An icon's action: its ratio (height ÷ width) applied about the
    // previous centre.
    void ratioIconAction(ZSButtonIcon* icon);
    void WQButton1to1_action();
    void WQButton3to2_action();
    void WQButton4to3_action();
    void WQButtonSpreadRatio_action();
    void WQButtonPageRatio_action();

    // --- leaving crop mode ---
    void SaveCrop();
    void Cancel();
    bool KeyHandler(const QString& key);
    bool Event_KeyDown(const QString& key) { return KeyHandler(key); }

    CropGeometry::Rect cropRect() const { return {cropLeft, cropTop, cropWidth, cropHeight}; }
    CropGeometry::Frame pictureFrame() const { return {pictureLeft, pictureTop, pictureWidth, pictureHeight}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Places the controls for the panel's present size.
    void layoutControls();

private:
    void createControls();
    void setCropRect(const CropGeometry::Rect& r);
    // The zoom slider shows the rectangle's width without running its handler.
    void showWidthOnSlider(bool updateMaximum);
    void redrawCanvas();
    // The text buttons' shared steps around a size.
    bool textButtonReleased(WQButton* button);
    void applyTextRatio(const CropGeometry::Rect& r);
    void showSquareTip();
    // Save and Cancel both: the text buttons "up", the panel hidden, the
    // editor's controls and its right panel's tab back.
    void leaveCropMode();
    // The right panel's tab as it was before crop mode.
    void restoreRightPanel();
    bool buttonHeld() const;
    void decodeFullPicture(const QString& path);
    void fullPictureArrived(quint64 decode, const QImage& full, const QStringList& messages);

    QList<ZSButtonIcon*> m_icons;
    ProgressWheel* m_wheel = nullptr;
    quint64 m_decode = 0; // the full decode whose result the panel waits for
    int m_setups = 0;
    bool m_pressed = false; // a press on the canvas or the slider is held
};
