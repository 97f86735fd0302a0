#pragma once
// The sharpening preview: a frameless window over the available area of its
// screen that shows the editor's current spread as the output renders it,
// unsharpened left of a movable divider and sharpened right of it, fitted or
// at one output pixel per point with a navigator, and below it the output
// sharpening (Basic: one amount; Expert: two unsharp-mask passes) being
// edited. OK stores the settings, Cancel drops them, Esc writes back the
// settings the window opened with. Each opening makes a new window, which
// deletes itself when closed.
//
// The renderings are made on a worker thread from the preview's own render
// copy of the spread (PreviewRenderQueue): the editor's spread and a running
// zeel run never see the settings being edited.
#include "editor/EditorWindows.h"
#include "imaging/pipeline/Sharpening.h"
#include "output/preview/PreviewRenderQueue.h"
#include "output/preview/PreviewSubject.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class ControlAnchors;
class PreviewCanvas;
class QLineEdit;
class QTimer;
class VQCheckBox;
class WQSlider;
class ZSButtonPicture;
class ZSLabelStandard;
class ZSRadioBox;

class WindowPreview : public QWidget, public PreviewWindow {
    Q_OBJECT
public:
    // The layout's size; the open event gives the window its screen's area.
    static constexpr int kDesignWidth = 1023;
    static constexpr int kDesignHeight = 572;

    // Builds the window and runs its open event (placed, settings loaded);
    // it is not shown yet.
    explicit WindowPreview(PreviewSubject subject, QWidget* parent = nullptr);
    ~WindowPreview() override;

    // --- PreviewWindow
    void showWindow() override;
    // Asks for the comparison pictures with the settings of the moment:
    // "Processing..." shows until they are there (the window stays usable).
    void Setup() override;

    // --- State
    bool changeTextField = true;
    std::shared_ptr<Sharpening> currentSharpening;
    qint64 dividerSplitter = -1;
    bool dividerSplitterGrab = false;
    bool dontFire() const { return mdontFire; }
    void setDontFire(bool value);
    qint64 lastX = 0;
    qint64 lastY = 0;
    double original1Amount = 0, original1Rad = 0, original1Threshold = 0;
    double original2Amount = 0, original2Rad = 0, original2Threshold = 0;
    bool originalSharpeningBasic = false;
    bool originalSharpeningOn = false;
    // The basic amount stored when the window opened (Esc writes it back).
    qint64 originalAmountBasic = 0;
    QImage SpreadPictureOriginal;
    QImage SpreadPictureSharpened;
    // The 100 % pictures hold the part of the spread at output size that the
    // 100 % view shows, with a margin round it (`SpreadPictureViewAt100Region`,
    // in output pixels), with the print's pixels there; they are made while
    // the 100 % view is on, and made again for the part it pans to.
    QImage SpreadPictureViewAt100Original;
    QImage SpreadPictureViewAt100Sharpened;
    QRect SpreadPictureViewAt100Region;
    qint64 viewAt100X = 0;
    qint64 viewAt100Y = 0;
    // Opened from the settings window, which it hid: closing shows it again.
    bool WithParent = false;
    QPointer<QWidget> settingsWindow;

    // What loading and drawing the previewed spread reported (the editor's
    // own warnings stay as they are).
    const QStringList& warnings() const { return m_warnings; }
    // True while a rendering is asked for and not yet shown.
    bool rendering() const;
    // The album's output size the comparison works with.
    QSize albumSize() const;

    // --- Controls, in creation order
    PreviewCanvas* CanvasPreview() const { return m_canvasPreview; }
    ZSRadioBox* WQRadioBoxBasic() const { return m_radioBasic; }
    QTimer* Timer1() const { return m_timer1; }
    QWidget* CanvasBasic() const { return m_canvasBasic; }
    QLineEdit* TextFieldSharpen() const { return m_fieldSharpen; }
    ZSLabelStandard* WQLabel23() const;
    ZSLabelStandard* WQLabel24() const;
    WQSlider* SliderSharpen() const { return m_sliderSharpen; }
    QTimer* TimerDelayTextChange() const { return m_timerDelayTextChange; }
    ZSButtonPicture* ZSButtonPictureOK() const { return m_buttonOK; }
    ZSButtonPicture* ZSButtonPictureRestoreDefaults() const { return m_buttonRestoreDefaults; }
    ZSLabelStandard* WQLabel3() const { return m_status; }
    ZSRadioBox* WQRadioBoxExpert() const { return m_radioExpert; }
    PreviewCanvas* Canvas4() const { return m_canvas4; }
    ZSRadioBox* WQRadioBoxSharpened() const { return m_radioSharpened; }
    ZSRadioBox* WQRadioBoxOriginal() const { return m_radioOriginal; }
    ZSButtonPicture* ZSButtonPictureCancel() const { return m_buttonCancel; }
    QWidget* CanvasAdvanced1() const { return m_canvasAdvanced; }
    ZSLabelStandard* WQLabel28() const;
    ZSLabelStandard* WQLabel29() const;
    WQSlider* SliderSharpen1() const { return m_slider1; }
    ZSLabelStandard* WQLabel31() const;
    ZSLabelStandard* WQLabel30() const;
    QLineEdit* TextFieldFirstPass() const { return m_fieldFirstPass; }
    WQSlider* SliderSharpen2() const { return m_slider2; }
    ZSLabelStandard* WQLabel33() const;
    ZSLabelStandard* WQLabel32() const;
    QLineEdit* TextFieldSecondPass() const { return m_fieldSecondPass; }
    ZSLabelStandard* WQLabel22() const;
    QLineEdit* TextFieldFirstThreshold() const { return m_fieldFirstThreshold; }
    ZSLabelStandard* WQLabel21() const;
    QLineEdit* TextFieldFirstAmount() const { return m_fieldFirstAmount; }
    ZSLabelStandard* WQLabel20() const;
    ZSLabelStandard* WQLabel19() const;
    QLineEdit* TextFieldFirstRad() const { return m_fieldFirstRad; }
    QLineEdit* TextFieldSecondRad() const { return m_fieldSecondRad; }
    ZSLabelStandard* WQLabel18() const;
    ZSLabelStandard* WQLabel17() const;
    QLineEdit* TextFieldSecondAmount() const { return m_fieldSecondAmount; }
    ZSLabelStandard* WQLabel16() const;
    QLineEdit* TextFieldSecondThreshold() const { return m_fieldSecondThreshold; }
    ZSLabelStandard* WQLabel15() const;
    VQCheckBox* VQCheckBoxViewAt100() const { return m_checkViewAt100; }
    PreviewCanvas* CanvasMiniPreview() const { return m_canvasMini; }

    // --- The comparison canvas (split view, divider, pan)
    void CanvasPreview_Paint(QPainter& g);
    bool CanvasPreview_MouseDown(int x, int y);
    void CanvasPreview_MouseDrag(int x, int y);
    void CanvasPreview_MouseUp(int x, int y);
    void CanvasPreview_MouseMove(int x, int y);
    void WQRadioBoxSharpened_valuedChanged();
    void WQRadioBoxOriginal_valuedChanged();
    void VQCheckBoxViewAt100_valuedChanged();

    // --- The navigator
    void CanvasMiniPreview_Paint(QPainter& g);
    bool CanvasMiniPreview_MouseDown(int x, int y);
    void CanvasMiniPreview_MouseDrag(int x, int y);
    void CanvasMiniPreview_MouseUp(int x, int y);
    void CanvasMiniPreview_MouseMove(int x, int y);

    // --- The sharpening controls
    void WQRadioBoxBasic_valuedChanged();
    void WQRadioBoxExpert_valuedChanged();
    void SliderSharpen_ValueChanged();
    void SliderSharpen_finishedChanging();
    void TextFieldSharpen_TextChange();
    void TimerDelayTextChange_Action();
    void SliderSharpen1_ValueChanged();
    void SliderSharpen2_ValueChanged();
    void SliderSharpen1_finishedChanging();
    void SliderSharpen2_finishedChanging();
    bool TextFieldFirstPass_KeyDown(int key);
    bool TextFieldSecondPass_KeyDown(int key);
    void ZSButtonPictureRestoreDefaults_Action();
    void Timer1_Action();
    void ZSButtonPictureOK_Action();
    void ZSButtonPictureCancel_Action();

    // --- The window's routines
    void delayedSetup();
    void delayTextChange();
    void MapCurrentSharpeningToFields();
    void PopulateCurrentSharpeningFromPrefs();
    void SaveSharpening();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A larger canvas in the 100 % view shows more of the spread: asked for
    // once the controls have followed their anchors.
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZSLabelStandard* labelNamed(const char* name) const;
    void Layout();
    void CreateControls();
    void Event_Open();
    void Event_Close();
    // Esc: the settings the window opened with go back into the store.
    void Event_KeyDownEscape();
    // Shows the panel of the chosen setting (Basic or Expert).
    void showSettingPanel(bool basic);
    // A hidden expert field's text goes into its value (TextChange).
    void hiddenFieldChanged(QLineEdit* field);
    // Applies a typed percentage of a pass field to its slider.
    void applyPassPercent(QLineEdit* field, WQSlider* slider, double base, double step, double* amount);
    void picturesRendered(const PreviewPictures& pictures);
    // Asks for the pictures of the settings of the moment and, in the 100 %
    // view, of the part of the spread it shows.
    void askForPictures();
    // The part of the spread (output pixels) the 100 % view shows, and the
    // part asked for it: that one with a margin of a quarter of the view
    // each way, so that a short pan needs no new rendering.
    QRect viewAt100() const;
    QRect regionForView() const;
    // In the 100 % view, asks for the part it shows once it has panned out
    // of the part last asked for.
    void followView();
    int canvasWidth() const;
    int canvasHeight() const;
    bool at100() const;

    PreviewSubject m_subject;
    std::unique_ptr<PreviewRenderQueue> m_queue;
    bool mdontFire = false;
    bool m_closed = false;
    bool m_rendering = false;
    int m_lastRequest = 0;
    QRect m_askedRegion;
    QStringList m_warnings;
    ControlAnchors* m_anchors = nullptr;

    PreviewCanvas* m_canvasPreview = nullptr;
    ZSRadioBox* m_radioBasic = nullptr;
    QTimer* m_timer1 = nullptr;
    QWidget* m_canvasBasic = nullptr;
    QLineEdit* m_fieldSharpen = nullptr;
    WQSlider* m_sliderSharpen = nullptr;
    QTimer* m_timerDelayTextChange = nullptr;
    ZSButtonPicture* m_buttonOK = nullptr;
    ZSButtonPicture* m_buttonRestoreDefaults = nullptr;
    ZSLabelStandard* m_status = nullptr;
    ZSRadioBox* m_radioExpert = nullptr;
    PreviewCanvas* m_canvas4 = nullptr;
    ZSRadioBox* m_radioSharpened = nullptr;
    ZSRadioBox* m_radioOriginal = nullptr;
    ZSButtonPicture* m_buttonCancel = nullptr;
    QWidget* m_canvasAdvanced = nullptr;
    WQSlider* m_slider1 = nullptr;
    QLineEdit* m_fieldFirstPass = nullptr;
    WQSlider* m_slider2 = nullptr;
    QLineEdit* m_fieldSecondPass = nullptr;
    QLineEdit* m_fieldFirstThreshold = nullptr;
    QLineEdit* m_fieldFirstAmount = nullptr;
    QLineEdit* m_fieldFirstRad = nullptr;
    QLineEdit* m_fieldSecondRad = nullptr;
    QLineEdit* m_fieldSecondAmount = nullptr;
    QLineEdit* m_fieldSecondThreshold = nullptr;
    VQCheckBox* m_checkViewAt100 = nullptr;
    PreviewCanvas* m_canvasMini = nullptr;
};
