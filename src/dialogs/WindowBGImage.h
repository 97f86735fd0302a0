#pragma once
// The spread background dialog ("Background Image"): a colour and an
// optional JPEG laid over it at an opacity, framed by a crop of the spread's
// shape that the user pans by dragging the sample and zooms with the slider
// drawn over it. The dialog edits a copy of the spread's background layer:
// OK writes the colour, the layer and its opacity into the spread with the
// undo state "Changing Background"; Cancel and the close box leave the
// spread as it was. One shared instance, shown modally; it goes when closed.
#include "model/Color.h"
#include "model/Layer.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <memory>

class CCTextFieldSmall;
class ProgressWheel;
class Spread;
class WQColorSelector;
class WQSlider;
class ZSButtonIcon;
class ZSButtonPicture;
class ccZeel;

class WindowBGImage : public QDialog {
    Q_OBJECT
public:
    // The shared instance, made when none is open.
    static WindowBGImage* instance();
    // Closes the shared instance when one is open.
    static void closeShared();

    Color bgCol = Color::rgb(0, 0, 0);
    QImage BGimagePreview;
    LayerPtr BGlayer;
    QPointer<ccZeel> ccs;
    LayerPtr mouseDownLayer;
    int mouseDownX = -1111;
    int mouseDownY = -1111;
    bool shouldUpdateSample = true;
    std::shared_ptr<Spread> spreadToEdit;

    void setup();
    void UpdateSample();
    // With an empty path: reloads the working layer's picture from the path
    // field. Otherwise loads that file with a crop of the spread's shape.
    // The working layer changes only when the whole load succeeded. The
    // photo is decoded on a decoding thread while the wheel turns over the
    // sample; the dialog takes the picture when it comes, unless it closed,
    // was cleared or began another load meanwhile. OK waits for no load: it
    // beeps until the picture is in.
    void loadBGimage(const QString& file);
    bool loading() const;
    ProgressWheel* loadWheel() const { return m_wheel; }
    bool WidthMaxesOutFirst() const;

    CCTextFieldSmall* TextField1() const { return m_path; }
    CCTextFieldSmall* TextField2() const { return m_opacityText; }
    ZSButtonIcon* ZSButtonIcon1() const { return m_clear; }
    ZSButtonPicture* ZSButtonPictureBrowse() const { return m_browse; }
    ZSButtonPicture* ZSButtonPictureOK() const { return m_ok; }
    ZSButtonPicture* ZSButtonPictureCancel() const { return m_cancel; }
    WQColorSelector* WQColorSelector1() const { return m_colour; }
    WQSlider* WQSliderOpacity() const { return m_opacity; }
    QWidget* Canvas1() const { return m_canvas; }

    void WQColorSelector1_Action();
    void WQSliderOpacity_ValueChanged();
    void ZSButtonPictureOK_Action();
    void ZSButtonPictureCancel_Action();
    void ZSButtonPictureBrowse_Action();
    void ZSButtonIcon1_Action();

    // The sample canvas (canvas pixels).
    void Canvas1_Paint(QPainter& g);
    void Canvas1_MouseMove();
    bool Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseDrag(int x, int y);
    void Canvas1_MouseExit();
    void drawSliderCrop(QPainter* g, const LayerPtr& layer);
    bool withinLayerCropSlider(int x, int y, const LayerPtr& layer) const;
    void AdjustLayersCropSlider(int x);

private:
    explicit WindowBGImage(QWidget* parent = nullptr);
    // The sample's top-left corner in the canvas.
    QPointF sampleOffset() const;
    void markTipSeen();
    struct Loaded {
        bool ok = false;
        bool placeholder = false;
        QImage picture;
        QStringList messages;
        PhotoFault fault = PhotoFault::None;
        bool noMemory = false; // the load found no memory: its message says so, and all
    };
    void loadArrived(quint64 load, const QString& file, const QString& path, const Loaded& loaded);

    CCTextFieldSmall* m_path;
    ZSButtonIcon* m_clear;
    ZSButtonPicture* m_browse;
    QWidget* m_canvas;
    WQColorSelector* m_colour;
    WQSlider* m_opacity;
    CCTextFieldSmall* m_opacityText;
    ZSButtonPicture* m_cancel;
    ZSButtonPicture* m_ok;
    ProgressWheel* m_wheel;
    quint64 m_load = 0;     // the load whose picture the dialog waits for
    bool m_loading = false;
};
