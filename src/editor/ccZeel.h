#pragma once
// The album editor panel: the container in the main window in which the
// photographer designs the spreads of an album. It owns its controls (made
// in one fixed order, each under its name), lays them out when its size
// changes or the splitter above the image strip is dragged, switches the
// right panel between designs, tools and comments, and holds the editor's
// whole working state, which the editing work reads and writes in place.
#include "editor/EditorCanvas.h"
#include "editor/EditorCompanions.h"
#include "editor/EditorWindows.h"
#include "editor/ImageBrowser.h"
#include "editor/PanelTimer.h"
#include "editor/commands/EditorInputState.h"
#include "editor/commands/EditorKeys.h"
#include "editor/commands/OrientationFix.h"
#include "editor/pictures/PhotosGone.h"
#include "editor/pointer/PointerHost.h"
#include "model/EditingRecords.h"
#include "model/Layer.h"
#include "model/Template.h"
#include "model/UndoHistory.h"
#include "model/ZeelGroup.h"
#include "widgets/WQButton.h"
#include "widgets/WQColorSelector.h"
#include "widgets/WQRectangle.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSPopup.h"
#include "widgets/ZSScrollBar.h"
#include "widgets/ZeelMenu.h"
#include "widgets/controls/WQSliderDouble.h"
#include "widgets/controls/ZSProgressBar.h"
#include "widgets/grid/WQGridListbox.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <QRectF>

class SameAlbum;
class CanvasPointer;
class ControlAnchors;
class DesignsRedraw;
class EditorPictures;
namespace DesignCandidates {
struct Candidate;
}
class ProgressWheel;
class UsedImagesExportRun;
namespace UsedImagesExport {
struct Plan;
}
class UsedImagesExportWindow;
struct StripThumbnail;
struct PhotoAsRead;
class DropsHost;
class QMimeData;
class PointerHost;
class QAction;
class QMenu;
class SelectedMargin;
class EditorHost;
class FolvaneProject;
class Spread;
class QPainter;

class ccZeel : public QWidget {
    Q_OBJECT
public:
    // The design frame against which every control is placed and locked.
    static constexpr int DesignWidth = 1001;
    static constexpr int DesignHeight = 569;

    explicit ccZeel(QWidget* parent = nullptr);
    ~ccZeel() override;

    // --- album context and current selection ---
    EditorHost* parentWindow = nullptr;
    std::shared_ptr<Spread> currentSpread;
    ZeelGroupPtr currentZG;
    TemplatePtr defaultTemplate;

    // --- canvas picture and overlays ---
    QImage currentPreviewPicture;
    QImage cropLayerPicture;
    // The picture of the image being cropped, which DrawCropUI draws; null
    // for none.
    QImage cropPicture;
    QImage dragLayerPicture;
    bool grid = false;
    double markerStep = 0.0;
    QWidget* pixelationWarning = nullptr;
    bool pixelationWarningFlag = true;
    bool showFilename = false;

    // --- pointer gestures on the canvas ---
    bool inMouseDown = false;
    bool inMouseUp = false;
    bool inMouseDrop = false;
    qint64 mouseDownX = 0;
    qint64 mouseDownY = 0;
    qint64 lastX = -1;
    qint64 lastY = -1;
    double lastCropLeft = 0.0;
    double lastCropTop = 0.0;
    qint64 currentZGbeingRepositioned = -1;
    qint64 currentZGbeingResizedFromCorner = -1;
    qint64 currentZGbeingSlidered = -1;
    qint64 currentTxtIndex = -1;
    QString mouseUpAddState;
    bool forceRedrawOnMouseUP = false;
    qint64 breakoutpoint = -1;
    bool CropItLikeItsHot = false;
    qint64 relativeY = 0;
    // A tip was shown for the gesture under way: it closes when the gesture
    // ends.
    bool tipShownInGesture = false;

    // --- context menu and clipboard ---
    LayerPtr currentRightClickLayer;
    qint64 currentRightClickLayerIndex = -1;
    qint64 currentRightClickTextIndex = -1;
    QList<ZeelGroupPtr> clipBoardZeelGroups;
    ZeelGroupPtr copiedZG;

    // --- image strip, import and external editor ---
    QStringList noOrientation;
    QString openInEditorFile;
    bool leftSideLast = false;
    // True while images are being imported into the strip: commands that
    // would conflict with the import (a zeel run, switching albums,
    // closing) are refused meanwhile; paging through the spreads goes on.
    bool importingImages = false;
    // True while the album is refitted to a new size, a spread at a time:
    // pictures that arrive meanwhile wait, and the canvas is drawn again
    // once the refit is whole.
    bool albumRefitting = false;

    // --- tools panel text fields ---
    qint64 origBorder = 0;
    qint64 origCorner = 0;
    qint64 origMargin = 0;
    qint64 origOpacity = 0;
    qint64 origStroke = 0;

    // --- candidate layouts, Mix-it-Up and album load ---
    QList<QImage> possibleZeellayouts;
    bool gettingLayouts = false;
    qint64 zgMixItUpStart = 0;
    qint64 zgMixItUpReverse = 0;
    bool loadingProject = false;
    bool stopAskingMe = false;

    // --- output run ---
    // The run reads a deep copy of the album and writes only the fields
    // below; the strings and the warnings are guarded by outputLock.
    mutable QMutex outputLock;
    QString ZeelAs;
    bool ZeelEntireAlbum = true;
    QString newFolder;
    QStringList warnings;
    std::atomic<bool> quitzeel{false};

    // --- controls, found by name ---
    ZeelMenu* ZeelMenu1() const;
    QLabel* Label6() const;
    PanelTimer* Timer1() const;
    PanelTimer* TimerDelayRefresh() const;
    ZSScrollBar* ZSScrollBar1() const;
    ImageBrowser* ImageBrowser1() const;
    ZSButtonIcon* ZSButtonIconDrop() const;
    CCFeedback* CCFeedback1() const;
    EditorCanvas* CanvasToolBarResize() const;
    EditorCanvas* CanvasPreview() const;
    WQGridListbox* WQGridListboxDesigns() const;
    EditorCanvas* CanvasSpreadTools() const;
    ZSPopup* ZSPopupSpreads() const;
    ZSButtonPicture* WQButtonShuffle() const;
    ZSButtonPicture* WQButtonBack() const;
    ZSButtonPicture* WQButtonConfigureZeel() const;
    ZSButtonPicture* WQButtonZeel() const;
    ZSButtonIcon* WQButtonIconPrevious() const;
    ZSButtonIcon* WQButtonIconNext() const;
    PanelTimer* TimerCheckFirstSave() const;
    WQColorSelector* WQColorSelectorSpreadBackground() const;
    WQRectangle* RectangleTools() const;
    WQSlider* WQSliderRoundedCorners() const;
    ZSLabelLight* LabelStyles211() const;
    ZSButtonIcon* WQButtonText2() const;
    ZSLabelLight* LabelStyles25() const;
    ZSButtonIcon* WQButtonIconColorBox() const;
    WQColorSelector* WQColorSelectorStroke() const;
    ZSButtonIcon* ZSButtonSpreadBleed() const;
    ZSButtonIcon* ZSButtonIconPageBleed() const;
    ZSButtonIcon* ZSButtonIconSpreadFill() const;
    ZSButtonIcon* ZSButtonIconPageFill() const;
    ZSLabelLight* LabelStyles24() const;
    ZSButtonIcon* ZSButtonIconLayout3() const;
    ZSButtonIcon* ZSButtonIconLayout2() const;
    ZSButtonIcon* ZSButtonIconCenterLeft() const;
    ZSLabelLight* LabelStyles23() const;
    ZSLabelLight* LabelStyles1() const;
    WQSlider* WQSliderOpacity() const;
    ZSLabelLight* LabelStyles22() const;
    ZSButtonIcon* WQButtonText() const;
    ZSLabelLight* LabelStyles() const;
    WQSlider* WQSliderStroke() const;
    ZSLabelLight* LabelStyles21() const;
    ZSLabelLight* LabelStyles2() const;
    WQSlider* WQSliderMargin() const;
    ZSLabelLight* LabelStyles214() const;
    WQSlider* WQSliderBorder() const;
    EditorCanvas* CanvasBGColor() const;
    EditorCanvas* CanvasMarginColor() const;
    WQSliderDouble* WQSliderDouble1() const;
    QWidget* Rectangle5() const;
    QWidget* Rectangle4() const;
    QLineEdit* TextFieldOpacity() const;
    QWidget* Rectangle1() const;
    QWidget* Rectangle2() const;
    QWidget* Rectangle3() const;
    QLineEdit* TextFieldBorder() const;
    QLineEdit* TextFieldCorner() const;
    QLineEdit* TextFieldStroke() const;
    QLineEdit* TextFieldMargin() const;
    CCBubbleWindowGeneric* CCBubbleWindowGeneric1() const;
    CCBubbleWindowBGColor* CCBubbleWindowBGColor1() const;
    CCMarginColor* CCMarginColor1() const;
    CCSpreadSelector* CCSpreadSelector1() const;
    QLabel* LabelStatus() const;
    CCCrop* CCCrop1() const;
    ZSProgressBar* ZSProgressBar1() const;
    QWidget* Rectangle6() const;
    ZSButtonIcon* ZSButtonIconLayout() const;
    ZSButtonIcon* ZSButtonIconTools() const;
    ZSButtonIcon* ZSButtonIconFeedback() const;
    ZSScrollBar* ZSScrollBar2() const;
    PanelTimer* TimerFirstRunToolTip() const;
    PanelTimer* TimerFuzzyLoad() const;
    ZSScrollBar* ZSScrollBar3() const;

    // The names of the controls in creation order.
    static const QStringList& creationOrder();
    ControlAnchors& anchors() const { return *m_anchors; }

    // --- the panel's own events ---
    // Binds the panel to the main window, builds the design-default group
    // style, lays the panel out and reads the output arrangement.
    void Event_Open(EditorHost* window);
    // Stores the main window's size and closes the bubble windows.
    void Event_Close();
    bool Event_KeyDown(const QString& key);
    void Event_MouseEnter() {}
    void Event_Resizing();
    void Event_Resized();

    // --- layout ---
    void AdjustGui(qint64 offset);
    void adjustRectangleTools();

    // --- right panel ---
    // Shows the face named ("layouts", "tools" or "feedback", any case) and
    // puts its tab button down; refused while an album loads.
    void setRightPanelState(const QString& view);
    void ShowHideGridListBoxDesigns();

    // --- deferred reload and first-run tip ---
    void TimerFuzzyLoad_Action(PanelTimer* timer);
    void TimerFirstRunToolTip_Action(PanelTimer* timer);

    // --- splitter, scroll bars, tabs ---
    void CanvasToolBarResize_MouseEnter(EditorCanvas* c);
    void CanvasToolBarResize_MouseExit(EditorCanvas* c);
    void CanvasToolBarResize_MouseMove(EditorCanvas* c, int x, int y);
    bool CanvasToolBarResize_MouseDown(EditorCanvas* c, int x, int y);
    void CanvasToolBarResize_MouseDrag(EditorCanvas* c, int x, int y);
    void CanvasToolBarResize_MouseUp(EditorCanvas* c, int x, int y);
    void CanvasToolBarResize_Paint(EditorCanvas* c, QPainter& g);
    void ZSScrollBar2_ValueChanged(ZSScrollBar* bar, qint64 value);
    void ZSScrollBar2_Open(ZSScrollBar* bar) {}
    void ZSScrollBar3_ValueChanged(ZSScrollBar* bar, qint64 value);
    void ZSScrollBar3_Open(ZSScrollBar* bar) {}
    void ZSButtonIconLayout_Action(ZSButtonIcon* b) { setRightPanelState(QStringLiteral("layouts")); }
    void ZSButtonIconTools_Action(ZSButtonIcon* b) { setRightPanelState(QStringLiteral("tools")); }
    void ZSButtonIconFeedback_Action(ZSButtonIcon* b) { setRightPanelState(QStringLiteral("feedback")); }

    // --- image strip (the least the panel needs of it) ---
    void ImageBrowser1_Open(ImageBrowser* strip);
    // The import's progress: the status line and the bar. The strip tells
    // it from the event loop, a few times a second (StripImport).
    void showImportProgress(qint64 done, qint64 total);
    // The same told from a loop that holds the GUI thread (a drop's
    // pictures loaded one after another): the window is drawn and answers
    // around each step.
    void ImageBrowser1_ImageAddedProgress(ImageBrowser* strip, qint64 done, qint64 total);
    void ImageBrowser1_ImageAddedProgressDone(ImageBrowser* strip);
    // Disables the commands that would conflict with an import under way.
    void setImporting(bool importing);

    // --- tools panel: margin and border lock, value rows ---
    void WQButtonText2_Action(ZSButtonIcon* b);
    void WQSliderMargin_ValueChanged(WQSlider* s);
    void WQSliderBorder_ValueChanged(WQSlider* s);
    void WQSliderDouble1_ValueChanged(WQSliderDouble* s);
    void WQSliderRoundedCorners_ValueChanged(WQSlider* s);
    void WQSliderOpacity_ValueChanged(WQSlider* s);
    void WQSliderStroke_ValueChanged(WQSlider* s);
    void sliderFinishedChanging(const QString& undoLabel);
    // Lays a changed group out again within the album's height.
    void refitGroup(const ZeelGroupPtr& group);
    void applyBorderToStyleTargets(double value, bool linked);
    void textFieldGotFocus(QLineEdit* field);
    bool textFieldKeyDown(QLineEdit* field, int keyCode);
    void textFieldLostFocus(QLineEdit* field);
    bool RectangleTools_MouseWheel(WQRectangle* r, int x, int y, int deltaX, int deltaY);

    // --- operations of the editing work that the panel's own parts call ---
    // Each is declared here so that the work that specifies it fills it in;
    // until then it does nothing visible.
    void DrawPreview(bool flag, qint64 groupIndex);
    void FirstSavePrompt(bool fromTimer);
    bool KeyHandler(const QString& key);
    void closewindows();
    void rejigTools();
    // Records one undo state of the current spread (none without a spread),
    // once the spread's placement is settled (settleShownSpread). The state
    // is taken again once the event that recorded it has been handled, so
    // that it holds what the whole action left.
    void addUndoState(const QString& label);
    // Places the current spread's groups as its drawing would (fit, hold,
    // centre, the sides a command left to derive), from the design alone:
    // the end of every command, so that no later drawing completes it. A
    // group it moved is drawn anew, unless the command draws meanwhile.
    void settleShownSpread();
    // The same for the states the Mix it Up steps record before they change
    // the design: they keep what was there before.
    void addUndoStateBeforeChange(const QString& label);
    // The current spread's groups in stacking order, and its place in the album.
    QList<ZeelGroupPtr> currentSpreadGroups() const;
    qint64 currentSpreadOrder() const;

    void Timer1_Action(PanelTimer* timer);

    // ---- editor commands ----
    // Each acts on the current spread of the open album and, unless it beeps
    // or finds nothing to do, records one labelled undo state. Without a
    // current spread or an open album a command does nothing at all.
    // The closing calls of an edit: the undo state under `label`, the
    // redraw, then the geometry dialog brought up to date.
    void finishCommand(const QString& label);
    // Updates the geometry dialog when it has been made.
    void refreshSpreadSelector(const std::shared_ptr<Spread>& spread);
    // The selected groups flush against one edge of the spread.
    void ActionAlignLeft();
    void ActionAlignRight();
    void ActionAlignTop();
    void ActionAlignBottom();
    // The first selected text box, else the selected groups, centred on the
    // spread or a page; beeps without either.
    void ActionCenter();
    void ActionCenterLeft();
    void ActionCenterRight();
    // Maximise the group (null: the current one) to its page or the spread,
    // going on to fill it to the bleed when it comes within 50 pixels.
    void ActionMaxPage(const ZeelGroupPtr& group);
    void ActionMaxSpread(const ZeelGroupPtr& group);
    // The current group stretched over its page or the spread, edge to edge.
    void ActionFillPageBleed(bool skipUndo);
    void ActionFillSpreadBleed(bool skipUndo);
    // The fill itself: onto the page that holds the group's centre (page) or
    // the whole spread, over the full height; "CropaliciousNew" unless
    // skipUndo.
    // With neither page nor spread the choice is automatic: a group no wider
    // than a page reaching into the spread's outer sixth fills that page,
    // any other the spread. The largest image's crop is then left free.
    void cropaliciousNew(bool page, bool spread, bool skipUndo);
    // The index of the current group's image with the largest frame; -1
    // without a current group.
    qint64 getlayerForCropalicious() const;
    // The images of the selected groups re-cropped, centred, to 1:1, 3:4
    // (4:3 lying) or 2:3 (3:2 lying); the groups laid out again about their
    // centres and kept inside the album.
    void squarify();
    void threeFour();
    void twoThree();
    // The image at index of the current group (index >= 0), or every image
    // of the selected groups (index < 0), given back its whole picture.
    void UnCrop(qint64 index);
    // The crop interface for cropPicture: the picture fitted into the canvas
    // less 25 pixels each way with eight handles, made the preview picture.
    void DrawCropUI();
    // The selected groups one step smaller or larger about their centres.
    void ActionStepSizeDown();
    void ActionStepSizeUp();
    // The current group, else the text box last right-clicked, moved in the
    // stacking order.
    void ActionLayerBack();
    void ActionLayerBackward();
    void ActionLayerforward();
    void ActionLayerFront();
    // The group clipboard.
    void ActionCopyZeelGroups();
    void ActionCutZeelGroups();
    void ActionPasteZeelGroups();
    // Removes the selected groups and text boxes.
    void ActionDeleteZGs();
    // Remembers the current group's size; gives it to the current group.
    void ActionCopyDimension();
    void ActionPasteDimension();
    // Colour boxes and the spread's background colour (the colour picker
    // goes through the answer hook).
    void ActionAddColorBox();
    void ActionColorBoxProperties(const LayerPtr& layer);
    void ActionChangeBackground();
    // The launchers: geometry dialog, text-box dialog (for text box
    // `textIndex`; the text button opens it for a new one), sharpening
    // preview and crop mode.
    void ActionZGProperties();
    void ActionTextProperties(qint64 textIndex);
    void WQButtonText_Action();
    void ActionPreview();
    void ActionCropCC(const LayerPtr& layer);
    // The fourteen controls that crop mode hides, in the order it hides them.
    QList<QWidget*> cropModeHiddenControls() const;
    // Rebuilds the designs grid for the current group: the candidates for
    // its item count (the list as it stands with keepCandidateList), the
    // group's own design chosen, or with a wantedRatio other than -1 the
    // design nearest that ratio, which the group then takes. Without a group
    // of two or more items the grid is emptied.
    // With DesignsFill::MayFinishLater, a grid of many designs of a group
    // of many photos, filled only to be seen (no ratio wanted), is drawn off
    // the GUI thread and filled once drawn (designsComing() meanwhile); with
    // DesignsFill::Later every grid filled only to be seen is (a spread
    // shown, where the window has the spread itself to draw first).
    enum class DesignsFill { Now, MayFinishLater, Later };
    void getPossibleZeellayouts(bool keepCandidateList, double wantedRatio, DesignsFill fill = DesignsFill::Now);
    // The designs grid of the current group is being drawn, to be filled.
    bool designsComing() const;
    // The spread strip (its cells stand for the album's spreads).
    CCSpreadSelector* CCSpreadSelectorUniversal() const { return CCSpreadSelector1(); }
    // The windows the launchers opened (EditorWindows.h); each reads as
    // empty once its window has closed.
    GuardedWindow<GeometryDialog> wazg;
    GuardedWindow<TextBoxDialog> wfd;
    // Closes the text-box dialog when one is open.
    void closeTextBoxDialog();
    // Redraws the image strip after images left or joined the spread.
    void refreshStripMarks();

    int drawPreviewCount() const { return m_drawPreviewCount; }
    // The items whose cells alone were drawn again as their pictures came
    // (each arrival's count added), the rest of the canvas left as it was.
    int cellsRedrawnOnArrival() const { return m_cellsRedrawnOnArrival; }
    // The arrivals whose redraw had to be a whole one.
    int arrivalsRedrawnWhole() const { return m_arrivalsRedrawnWhole; }
    // Every picture that came is drawn on the canvas (no arrival's redraw
    // waits), whatever decodes are still to come.
    bool arrivalsDrawn() const;
    // The designs grid built since the panel was made (each design drawn
    // on the GUI thread, not a redraw of their pictures off it).
    int designsBuilt() const { return m_designsBuilt; }
    // The designs grid's pictures drawn again once the current group's
    // photos got theirs (DesignsRedraw.h).
    DesignsRedraw& designsRedraw() const { return *m_designsRedraw; }

    // ---- pictures of the shown spread and its neighbours ----
    // The editor's picture budget and decoding (EditorPictures.h).
    EditorPictures& pictures() const { return *m_pictures; }
    // Asks the workers for the pictures the shown spread and its
    // neighbours lack at the canvas's scale (after an edit, an undo or a
    // render changed what they hold).
    void reloadShownSpreadPictures();
    // True when every decode asked for the shown spread has been drawn.
    bool picturesSettled() const;
    // Looks whether photos shown as there have gone since (the spread shown,
    // or every spread): each is marked missing everywhere, the strips follow
    // and, with `tell`, the photographer is told which files went, each by
    // its cause (without, a run about to print them names them). A photo
    // saved over with a picture of another frame shows it cut to its cell
    // everywhere (PhotosGone::markSavedOver), told by the drawing that shows
    // it or by the run. The files are looked at beside the window (a photo's
    // disk may not answer): each photo keeps the state it has until the
    // look answers, and the canvas is drawn again then when one went or was
    // saved over. A file whose look is still waiting is not looked at again.
    // `then` runs once every look waiting has answered, with the album the
    // look began on open or not, and only after a look begun once it was
    // given: a look already waiting then is waited for, and the photos are
    // looked at again.
    void findPhotosGone(bool everySpread, bool tell = true, std::function<void()> then = {});
    // Looks at the shown photos' files are waiting for their answer.
    bool photosBeingLookedAt() const { return m_photoLooksWaiting > 0; }
    // A zeel was pressed and waits for those looks before it starts.
    bool zeelWaitsForItsPhotos() const { return m_zeelWaitsForPhotos; }
    // Something says the photos' files may have changed since they were
    // looked at (the window was activated: the photographer may have been in
    // a file manager): each spread's next drawing looks at its photos again.
    // Otherwise a drawing looks only at the photo items that came into view
    // since (a spread shown, a photo dropped, relinked or brought back by an
    // undo), not at every photo at each redraw, which for a group of
    // thousands read every header at each batch of its pictures.
    void photosMayHaveChanged();
    // The same, from outside the program (the window activated again): the
    // headers of the photos an Undo or Redo of the shown spread would give
    // back that it does not show (a group deleted, then its files saved over
    // elsewhere) are read on a worker now, so that the step finds them read.
    void readPhotosToGiveBackAhead();
    // A print read the photos' files and found some otherwise than the
    // editor holds them: those back are photos again on every spread and in
    // the image strip, those failing are marked by their causes, each while
    // its file stays as the print read it, so that the canvas and the strips
    // show what printed. Nothing is told: the print's end named them.
    void takePhotosAsPrinted(const QList<PhotoAsRead>& photos);
    // An album just opened, with the photos its read found giving no
    // picture (PhotosGone::faultsOf, looked at beside the window): they are
    // marked so on every spread, and the photographer is told once, as soon
    // as the editor shows it, which of them are not there and how to
    // relink them.
    void tellPhotosGoneAtOpening(const QList<PhotosGone::FaultyPhoto>& gone);
    // The photos of the shown spread that its drawing found to give no
    // picture the design can take (their orientation cannot be read), each
    // told once in the album's life in the editor, with the way to mend it;
    // and those it shows cut to their cells (PhotosOffTheirCells), each told
    // once too.
    void tellPhotosFoundFaulty();
    // An edit of the spreads' groups whose photos of unknown shape the file
    // does not tell one by one (PhotosOffTheirCells::ofSharedShape): each
    // named once in the album's life in the editor.
    void tellShapesNotTold(const QList<std::shared_ptr<Spread>>& spreads);
    // An undo or redo put a stored design back into the shown spread: its
    // photos without a picture take what is at hand, and all are decoded on
    // workers at the canvas's size.
    void picturesRestored();
    // Memory ran out in the middle of the work in hand, which is dropped:
    // the shown spread takes back its design as last recorded (the state its
    // undo history shows: before a command that had not recorded its change,
    // after one that had), whole, and is drawn again. False when there is no
    // such state or it could not be put back either.
    bool putBackRecordedDesign();

    // ---- adding images to spreads ----
    // (currentDragLayer, the item picked up by a double-click, is above.)
    // Work lists of AreColorProfilesAllTheSame.
    QStringList profiles;
    QStringList profileFiles;
    // Hooks the canvas's drag, drop and double-click events to the handlers
    // below (x, y: canvas points).
    void wireCanvasDrops();
    EditorCanvas::DragAnswer CanvasPreview_DragOver(int x, int y, const QMimeData* data);
    // False: the drop is refused (another is under way).
    bool CanvasPreview_DropObject(int x, int y, const QMimeData* data);
    void CanvasPreview_DragExit();
    void CanvasPreview_DoubleClick(int x, int y);
    // Puts dropped files into group (or new groups by the drop zone when
    // null); dropPoint is the spread point where the drop arrived.
    void AddImageToSpread(const QStringList& files, const ZeelGroupPtr& group, QPoint dropPoint);
    void ProcessCurrentDragLayer();
    bool AreColorProfilesAllTheSame(const QStringList& files);
    DropsHost& dropsHost();
    // ---- end adding images to spreads ----
    // ---- wiring: the album, the canvas picture and the output run ----
    // Editing records the redraw shows: the guides of the last drag step,
    // the rubber band and the image picked up to swap (null: none).
    QList<AligmentLine> linesToDraw;
    std::shared_ptr<SelectionRectangle> sr;
    std::shared_ptr<DragLayer> currentDragLayer;
    // The album open in the main window, reached through it; null when none.
    FolvaneProject* openProject() const;
    // The light redraws: the hover picture, and the marks of a picked-up image.
    void DrawPreviewMouseMove();
    void DrawPreviewDragLayer();
    // Paints the preview picture fitted and centred on the canvas, and keeps
    // where it went in the spread (spreadRTLeft, spreadRTTop).
    void CanvasPreview_Paint(QPainter& g);
    // Shows the main window's open album afresh: first spread, timers.
    void LoadFolvaneProject();
    // Shows the album's spread at `index` (the spread left is brought back
    // to its run-time pictures).
    void loadFolvaneProjectCurrentSpread(qint64 index, bool flag);
    // Lets go of what the editor shows before another album is opened.
    void clearForNewProject();
    // The neighbouring spread of the album (beeps at either end); the spread
    // left behind is autosaved when it was edited.
    void ActionNextSpread();
    void ActionPrevSpread();
    void WQButtonIconPrevious_Action();
    void WQButtonIconNext_Action() { ActionNextSpread(); }
    // The zeel button and the cog button beside it.
    void WQButtonZeel_Action();
    void WQButtonConfigureZeel_Action();
    // A zeel run is over: the editor keeps `modeAfterRun` and shows its
    // spread again at display size.
    void zeelRunFinished(const QString& modeAfterRun);
    // A run's progress window has closed: the one-time tip points at the
    // cog button (first-run tip 8, unless the menu was used before).
    void zeelProgressClosed();

    // ---- image strip ----
    // Connects the strip, its scroll bar, the import button and the refresh
    // timer to the handlers below; the constructor calls it once.
    void connectImageStrip();
    void ZSScrollBar1_ValueChanged(ZSScrollBar* bar, qint64 value);
    void ImageBrowser1_ScrollMaxChange(ImageBrowser* strip, qint64 maximum);
    bool ImageBrowser1_MouseWheel(ImageBrowser* strip, int x, int y, int deltaX, int deltaY);
    // Whole notches of a mouse wheel scroll whole rows.
    bool ImageBrowser1_MouseWheelNotches(ImageBrowser* strip, int notches);
    void ImageBrowser1_ImageAdded(ImageBrowser* strip, const QString& path, bool addToAlbum);
    void ImageBrowser1_MouseEnter(ImageBrowser* strip);
    void ZSButtonIconDrop_Action(ZSButtonIcon* button);
    void TimerDelayRefresh_Action(PanelTimer* timer);
    bool ImageBrowser1_ConstructContextualMenu(ImageBrowser* strip, QMenu& base, int x, int y);
    bool ImageBrowser1_ContextualMenuAction(ImageBrowser* strip, const QString& caption);
    // Puts the album's images into the emptied strip and applies the
    // "hideUsedImages" preference.
    void loadFolvaneProjectImages(FolvaneProject* album);
    // Points every use of oldPath (strip, spreads, the album's image list)
    // at newPath and loads it again; the same path twice reloads in place.
    // The paths change at once; the photo is decoded on a decoding thread
    // while a wheel turns at the strip's corner, and its picture goes to the
    // strip's cell and to the images that still show the file when it comes.
    void replaceImageAlbumAndImageBrowser(const QString& oldPath, const QString& newPath);
    // The same, for `path` (absolute) known to be a file.
    void relinkToFile(const QString& oldPath, const QString& path);
    // Relinked photos still being decoded, or orientation copies being
    // written, and the wheel at the strip's corner that says so.
    bool decodingFiles() const { return m_fileDecodes > 0; }
    ProgressWheel* fileWheel() const { return m_fileWheel; }
    // Hands `file` (none: the selected strip cell with the highest index) to
    // the external image editor and offers, seven seconds later, to reload
    // the file kept in openInEditorFile.
    void ActionOpenInEditor(const QString& file = QString());
    // The one-time offer to choose an editor first: false when the settings
    // window was opened instead and will open `file` when closed.
    bool firstTimeOpenInEditor(const QString& file);
    // Points every use of the image's file at a file the user picks.
    void ActionLinkToOriginal(const LayerPtr& layer);
    // Writes re-encoded "-Fixed" copies of the images in noOrientation and
    // points the album at them, after asking. The copies are made on a
    // decoding thread (the wheel turns); the album follows and the report
    // is told when they are done.
    void ActionFixOrientation();
    // Asks the window layer to open the source-image viewer at the first
    // selected cell (reviewFilesRequested).
    void ActionReviewFiles();
    // Copies the design's image files into "<album> Used Images", beside
    // the window (its progress window has a Cancel); a second one while one
    // runs is refused with a beep.
    void ActionExportUsed();
    bool exportingUsedImages() const;
    // The export under way stops (the copy in hand is abandoned) and tells
    // nothing more: for a quit.
    void stopExportingUsedImages();
    UsedImagesExportWindow* usedImagesExportWindow() const;
    // Deletes the files lying directly in a folder; 0 or the first error number.
    static int DeleteFolderContents(const QString& folder, bool goOnAfterFailure);
signals:
    // The import button was pressed: the main window runs its import command.
    void importImagesRequested();
    // The source-image viewer is to open on the strip at this cell index.
    void reviewFilesRequested(qint64 startIndex);
    // The canvas menu's "Slideshow": the window layer opens the slideshow.
    void slideshowRequested();

public:
    // ---- end image strip ----
    // ---- pointer gestures ----
    // The design canvas's pointer, key and menu events, handed to the
    // gestures (built over the panel by ccZeelPointer.cpp).
    CanvasPointer& canvasPointer();
    void CanvasPreview_Open();
    bool CanvasPreview_KeyDown(const QString& key);
    // x, y canvas points; fills `base` with what fits the point.
    bool CanvasPreview_ConstructContextualMenu(QMenu* base, int x, int y);
    bool CanvasPreview_ContextualMenuAction(QAction* hitItem);
    void CanvasPreview_MouseEnter();
    void CanvasPreview_MouseExit();
    // The gap the hover recorded (see CanvasHover::smRef).
    std::shared_ptr<SelectedMargin> smRef(bool clear);
    // The hovered gap, for the canvas paint; null when none.
    std::optional<QRectF> hoveredGap();
    // Editing operations the gestures end in (the least of each).
    // `designs`: how its designs grid is filled when no ratio is wanted.
    void setCurrentZeelGroup(qint64 index, bool force, bool deselectOthers, double aspect,
                             DesignsFill designs = DesignsFill::MayFinishLater);
    // Refused (the merged group would be more than a group can hold): both
    // groups as they were, and the photographer told why.
    void mergeZGs();
    // The sizing step of the maximise commands; persist: the re-application
    // inside a redraw, which neither redraws nor clears the drop zone.
    void RealActionMaxSpread(const ZeelGroupPtr& group, bool persist);
    void RealActionMaxPage(const ZeelGroupPtr& group, bool persist);
    void handleLayerButtonEvents(const ZeelGroupPtr& group);
    void SelectZGfromSR();
    // ---- group editing ----
    // The current group's layout mirrored (undo "Mirror ZG").
    void mirrorZG();
    // Item `index` of the group moved into a new group of its own at the
    // spread's top-left corner (undo "Removing Image").
    void removeLayerFromZGandAddZG(const ZeelGroupPtr& group, qint64 index);
    // Item `index` of the group taken out of the design; the group leaves
    // the spread with its last item (undo "Removing Image").
    void deleteLayerFromZG(const ZeelGroupPtr& group, qint64 index);
    // Once a command that laid the groups out at a new count has ended (at
    // the event loop's next turn): where it leaves photos of those still on
    // the spread too small to be seen however their page lays them out,
    // the photographer is told so, once (UnseenPhotos).
    void tellWherePhotosGoUnseen(const QList<ZeelGroupPtr>& groups);
    // The group resized to the shape of its layout about its centre.
    void zgSetDimensions(const ZeelGroupPtr& group);
    // The current group taken off the spread (undo "Deleting item").
    void deleteCurrentZG();
    void RealActionMaxPage2(const ZeelGroupPtr& group);
    bool IsLayoutTooBig(const QString& layout);
    // A design clicked in the designs grid given to the current group.
    void WQGridListboxDesigns_CellSelected(const WQCellRef& cell, qint64 row);
    void connectDesignsGrid();
    // The designs grid's pictures drawn again, off the GUI thread, from the
    // pictures the current group holds now.
    void redrawDesignPictures();
    // `copy`: the thumbnail copy the candidates were drawn from, when at hand.
    void fillDesignsGrid(ZeelGroup& group, QList<DesignCandidates::Candidate> candidates, double wantedRatio,
                         ZeelGroup* copy = nullptr);
    // Whether the grid was filled for this very group with the items it
    // holds now (its identity and its count).
    bool designsShownFor(const ZeelGroup& group) const;
    // The designs grid left without a design: none of another group's, or
    // of this group at another count, stays in it.
    void emptyDesignsGrid();
    // The designs grid's cells taken away for a selection of several
    // groups, the grid's own record left as it stands: a fill still being
    // drawn for the current group alone lands no more.
    void clearDesignsGrid();
    // A spread just shown: its one selected group, or its bottom group when
    // none is selected, becomes current (true when one did).
    bool chooseGroupOnOpening();
    // ---- end group editing ----
    void AssessForAligmentToPageText(qint64 textIndex);
    // The canvas context menu for the point (x, y), canvas pixels of the
    // drawn spread; it records what was under the point for the dispatch,
    // which runs the chosen item by its caption. Both answer false.
    bool doTheRightClickMenu(QMenu* base, qint64 x, qint64 y);
    bool doTheRightClickMenuAction(QAction* item);

    // ---- keyboard ----
    // The modifier keys and the pointer as the key handler reads them.
    EditorInputState inputState;
    bool WQGridListboxDesigns_KeyDown(WQGridListbox* grid, const QString& key);
    // ---- end keyboard ----


    // ---- colour choosers ----
    // The Color row: the background and margin swatches, the bubbles they
    // open and the tip that points at the design defaults.
    void CanvasBGColor_Paint(QPainter& g);
    void CanvasBGColor_MouseUp(int x, int y);
    void WQColorSelectorSpreadBackground_Action();
    void CCBubbleWindowBGColor1_MouseExit();
    void CanvasMarginColor_Paint(QPainter& g);
    void CanvasMarginColor_MouseUp(int x, int y);
    void CCMarginColor1_hideParent();
    void CCMarginColor1_MouseExit();
    // Counts background changes; the second in the same album shows the tip.
    void BGColorShowTip();
    // ---- end colour choosers ----
    // ---- side panels ----
    // Wires the right panel's and the tools' handlers below; made once by
    // the constructor after the controls.
    void wireSidePanels();
    // The momentary button that makes the border as wide as the margin.
    WQButton* WQButtonlockBorder() const;
    void WQButtonlockBorder_action();
    // The stroke colour of the selected groups from the picker.
    void WQColorSelectorStroke_Action();
    // The Mix it Up buttons, with their press counter and first-use tips.
    void WQButtonShuffle_Action();
    void WQButtonBack_Action();
    // ---- Mix it Up ----
    // One press re-arranges the selected groups of the current spread by one
    // step, forward (the button, space, Arrange > Mix It Up) or backward (the
    // back button, Shift+space). The preference "mixitup" chooses the step:
    // image cycling through the selected frames, or the design mode, which
    // hands one image on between several selected groups or steps a single
    // group through the designs grid. The flag plays no part.
    void shuffleimages(bool flag);
    // Records a Mix it Up press's undo state when the press changed what
    // the spread's file records since `before` (its spreadDocument).
    void recordMixItUpStep(const QString& label, const QByteArray& before);
    void shuffleBackwards();
    // Forward steps: every selected group's first item to the end of the
    // next selected group; one item handed on from the group at
    // zgMixItUpStart; the selected group to its next design in the grid.
    void cycleImagesForward();
    void handOnImageForward();
    void stepDesignForward();
    // Backward steps: every selected group's last item to the front of the
    // next selected group below it; one item handed down from the group at
    // zgMixItUpReverse; the selected group to its previous design.
    void cycleImagesBackward();
    void cycleGroupsBackward();
    void stepDesignBackward();
    // The designs grid's row from `from` on, one `step` (1 or -1) at a time
    // round the grid, whose design shows the group's photos
    // (GroupEditing::showsItsPhotos); `from` where none does.
    int designSeenFrom(ZeelGroup& group, int from, int step);
    // A group whose item count just changed by one: layout string for its
    // new count (forward compares the count plus one, backward the count
    // before), laid out about its centre and kept inside the album.
    void refitGroupAfterCountChange(const ZeelGroupPtr& group);
    void relayoutShuffledGroup(qint64 index, qint64 countBefore);
    // A group whose items only changed order, laid out again where it stands.
    void refitShuffledGroup(const ZeelGroupPtr& group);
    // ---- end Mix it Up ----
    // A click on the spread pop-up opens or closes the spread strip; no menu.
    QAction* ZSPopupSpreads_PopupOptions(QMenu& menu);
    // The designs grid's other events.
    void WQGridListboxDesigns_Open();
    void WQGridListboxDesigns_MouseEnter();
    bool WQGridListboxDesigns_KeyDown(const QString& key);
    void WQGridListboxDesigns_gridCountChanged(qint64 count);
    bool WQGridListboxDesigns_MouseWheel(int x, int y, int deltaX, int deltaY);
    // The current spread's cell in the spread strip renewed.
    void refreshWQCinCCSS();
    // Every spread's cell renewed with a thumbnail rendered anew (off the
    // GUI thread); the add cell is left alone.
    void refreshAllWQCinCCSS();
    // Rebuilds the spread strip from the open album: a cell per spread in
    // album order, then the add cell; none selected. The index is not read.
    void loadFolvaneProjectSpreads(qint64 index);
    // The layout-template wizard for the current group (through the window).
    void createTemplateWizard();
    // Kept for the panel's callers of old; they change nothing.
    void changeMarginColor(const Color&, bool, double) {}
    void hideControls() {}
    void setCellTagPicPositioning(qint64, qint64, qint64, qint64) {}
    void ToggleFreeStyle() {}
    // ---- end side panels ----

signals:
    // One undo state of the current spread was recorded under the label.
    void undoStateRecorded(const QString& label);
    // The system beep.
    void beep();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    // Adds a control under its name at its design frame (panel coordinates),
    // as a child of `parent` (the panel when null), with its locks.
    template <class T>
    T* add(const char* name, QWidget* parent, int left, int top, int width, int height, unsigned locks, bool shown);
    PanelTimer* addTimer(const char* name, int mode, int period);
    QWidget* addBox(const char* name, QWidget* parent, int left, int top, int width, int height, unsigned locks);
    QLineEdit* addField(const char* name, QWidget* parent, int left, int top, const char* text);
    WQSlider* addSlider(const char* name, int left, int top, int width, int max, double value);
    ZSButtonIcon* addToolButton(const char* name, int left, int top, int width, int height, const QImage& face,
                                const QString& state, bool sticky, const char* helpTag);
    ZSLabelLight* addToolLabel(const char* name, int left, int top, int width, const char* text);
    QPoint designOrigin(QWidget* parent) const;
    // Moves a control by code and keeps its new distances for its locks.
    void placeControl(QWidget* control, const QRect& geometry);
    // The rows placed on every size change (spread tools, spread buttons,
    // import button) and the strip's redraw.
    void recentreRows();
    void commitField(QLineEdit* field, const QString& undoLabel);
    WQSlider* sliderOfField(QLineEdit* field) const;

    ControlAnchors* m_anchors = nullptr;
    // ---- keyboard and context menu ----
    void connectKeys();
    bool handleKey(const QString& key);
    // An arrow key (code 28 to 31) moving the current group or text box by
    // step canvas pixels; false when nothing could move.
    bool nudge(ushort code, int step);
    Qt::KeyboardModifiers modifiersNow() const;
    EditorKeys::PointerBand pointerBandNow() const;
    void buildRightClickMenu(QMenu& menu, qint64 x, qint64 y);
    // ---- end keyboard and context menu ----
    // ---- pointer gestures ----
    void connectPointer();
    std::unique_ptr<PointerHost> m_pointerHost;
    std::unique_ptr<CanvasPointer> m_pointer;
    void connectPictures();
    EditorPictures* m_pictures = nullptr;
    // One redraw for the pictures that arrive close together.
    QTimer* m_picturesRedraw = nullptr;
    bool m_picturesRedrawDesigns = false;
    // The press under way was dragged: its release may leave a photo shown
    // larger than its picture (a zoom knob let go outside its group records
    // no undo state).
    bool m_gestureDragged = false;
    // The items given pictures since the canvas was last drawn whole, and
    // whether each of them lays out as it did.
    QSet<const Layer*> m_arrivedSinceDrawn;
    bool m_arrivedShapesKept = true;
    // The box the canvas was last drawn whole into (picture pixels).
    QSize m_drawnBox;
    int m_cellsRedrawnOnArrival = 0;
    int m_arrivalsRedrawnWhole = 0;
    // Draws again only the cells of `arrived` (and the marks over them)
    // into the canvas picture, when that gives the pixels a whole redraw
    // gives; false, for a whole redraw, when it cannot.
    bool redrawArrivedCells(const QSet<const Layer*>& arrived);
    // What a whole redraw leaves of the selection's controls.
    void settleSelectionControls();
    DesignsRedraw* m_designsRedraw = nullptr;
    // What the designs grid was filled for: the fill's stamp, the group, its
    // item count and the layouts in the grid's order.
    struct DesignsShown {
        quint64 stamp = 0;
        QString group;
        qint64 items = 0;
        QStringList layouts;
        bool filling = false; // drawn off the GUI thread, to fill the grid
    };
    DesignsShown m_designsShown;
    int m_designsBuilt = 0;
    // The photos whose fault the drawing found and the photographer was told.
    QSet<QString> m_toldFaulty;
    // The key under which a photo found gone is kept in m_toldFaulty.
    static QString goneKey(const QString& path);
    // The photo items of the shown spreads looked at since their files last
    // may have changed (findPhotosGone): an item made since (an undo's, a
    // drop's, a relink's) is looked at when it is first drawn.
    struct LookedAt {
        std::weak_ptr<Layer> item;
        QString path; // the file it showed then
    };
    QHash<const Layer*, LookedAt> m_photosLookedAt;
    // The files (folded) whose look beside the window waits for its
    // answer, how many such looks wait, and what runs once none does.
    QSet<QString> m_photosBeingLooked;
    int m_photoLooksWaiting = 0;
    QList<std::function<void()>> m_afterPhotoLooks;
    // Marks what a look at the shown photos found (findPhotosGone). True
    // when one went or was saved over.
    bool markPhotosLooked(const QList<PhotosGone::PhotoLook>& looks, Spread* looked, bool tell);
    void runAfterPhotoLooks();
    // A zeel waits for the looks at its photos before it starts.
    bool m_zeelWaitsForPhotos = false;
    // Counts the presses of Zeel and the albums taken: a wait that another
    // album ended starts nothing once its looks answer.
    quint64 m_zeelPresses = 0;
    // A zeel waiting for its photos' looks starts no more (another album,
    // the window closing).
    void stopZeelWaitingForPhotos();
    // The run of the press `press`, once its photos' looks have answered.
    void startZeelOnceLooked(const SameAlbum& begun, const QString& statusBefore, quint64 press);
    // True while the shown spread has a photo not looked at yet.
    bool photosNotLookedAt() const;
    bool m_opened = false;
    int m_drawPreviewCount = 0;
    // A redraw or a resize asked while a long drawing let the window answer,
    // waiting for it (GuiGiveWay::whenDone).
    bool m_redrawAfterGivingWay = false;
    bool m_resizeAfterGivingWay = false;
    bool m_fuzzyLoadAfterGivingWay = false;
    // The current spread's newest undo state is taken again once the event
    // being handled has been handled.
    void retakeNewestStateOnceHandled();
    std::weak_ptr<UndoRedoState> m_stateToRetake;
    bool m_retakePending = false;
    QImage m_splitterPicture;
    bool m_splitterPictureTried = false;
    std::shared_ptr<DropsHost> m_dropsHost; // adding images to spreads
    void relinkedPictureArrived(const QString& oldPath, const QList<std::weak_ptr<Layer>>& items,
                                const StripThumbnail& thumb);
    struct OrientationRun {
        QList<std::pair<QString, OrientationFix::Result>> fixed; // source, what became of it
        QString missingFolderOf; // the entry whose folder was gone: the run stopped there
    };
    void finishOrientationFix(const QStringList& entries, const OrientationRun& run);
    bool m_fixingOrientation = false;
    // A run was asked for while one was under way.
    bool m_fixAskedMeanwhile = false;
    // The wheel at the strip's corner turns while any file decode runs.
    void startFileDecode();
    // The strip's cells of `paths` show the missing-file picture, and the
    // spreads whose pictures of themselves went are drawn again in the
    // spread strip.
    void showMissingInStrips(const QStringList& paths);
    void showSavedOverInStrip(const QStringList& paths);
    // The strip's cell of `path` takes the thumbnail of the file as it is
    // now, decoded on a worker; `then` runs once it has, while the album
    // open when it was asked is still the one open. Nothing when the file
    // fails again.
    void decodeStripThumbnailAgain(const QString& path, std::function<void()> then = {});
    void askThumbnailsOfSpreadsChanged();
    void fileDecodeEnded();
    int m_fileDecodes = 0;
    ProgressWheel* m_fileWheel = nullptr;
    void endUsedImagesExport();
    // The run of Export Used Images once its questions are answered.
    void startUsedImagesExport(const UsedImagesExport::Plan& plan);
    // The look before it, under way; its round (a stop makes its answer
    // tell nothing).
    bool m_usedImagesLookingUp = false;
    int m_usedImagesLookUpRound = 0;
    // Either may go before the editor (the window with the main window).
    QPointer<UsedImagesExportRun> m_usedImagesExport;
    QPointer<UsedImagesExportWindow> m_usedImagesWindow;
    // A relink still decoding, by the file it points at (case folded): the
    // strip cells it came from, the images it pointed there and the relink's
    // number. A relink of a file still decoding takes over its cells and
    // images, so whichever decode comes back first, only the newest one
    // touches the strip and no cell is added.
    struct PendingRelink {
        QStringList stripPaths;
        QList<std::weak_ptr<Layer>> items;
        quint64 number = 0;
    };
    QHash<QString, PendingRelink> m_pendingRelinks;
    quint64 m_relinkCount = 0;
    // ---- colour choosers ----
    void wireColourChoosers();
    // The add-text and colour-box buttons were disabled by opening the
    // background bubble from the colour selector.
    bool m_bubbleDisabledButtons = false;
    // Hides every colour bubble but the one about to open.
    void closeColourBubbles();
    // ---- end colour choosers ----
};
