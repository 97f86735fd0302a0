// The editor's side of dropping files on the canvas and adding images to a
// spread: the canvas's drag, drop and double-click events, and the editor
// state and commands the drop logic (editor/drops) works through.
#include "editor/ccZeel.h"

#include "app/Answers.h"
#include "editor/EditorHost.h"
#include "editor/drops/AddImages.h"
#include "editor/drops/CanvasDrop.h"
#include "editor/drops/ColorProfiles.h"
#include "editor/drops/DragFeedback.h"
#include "editor/drops/DropLater.h"
#include "editor/drops/DropsHost.h"
#include "editor/drops/PickUp.h"
#include "editor/drops/DroppedPhotos.h"
#include "editor/drops/SpreadPoint.h"
#include "editor/preview/GroupHitTests.h"
#include "model/LayoutStrings.h"
#include "model/Spread.h"
#include "render/DisplayFlags.h"

#include <QCoreApplication>
#include <optional>

namespace {

class ZeelDropsHost : public DropsHost {
public:
    explicit ZeelDropsHost(ccZeel& editor)
        : m_editor(editor)
    {
    }

    std::shared_ptr<Spread> currentSpread() const override { return m_editor.currentSpread; }
    ZeelGroupPtr currentZG() const override { return m_editor.currentZG; }
    TemplatePtr defaultTemplate() const override { return m_editor.defaultTemplate; }

    void setCurrentZeelGroup(qint64 index, bool force, bool deselectOthers, double designAspect) override
    {
        m_editor.setCurrentZeelGroup(index, force, deselectOthers, designAspect);
    }
    void maximiseToPage(const ZeelGroupPtr& group) override { m_editor.RealActionMaxPage(group, false); }
    void maximiseToSpread(const ZeelGroupPtr& group) override { m_editor.RealActionMaxSpread(group, false); }

    bool gettingLayouts() const override { return m_editor.gettingLayouts; }
    bool outputRunning() const override
    {
        return m_editor.parentWindow && m_editor.parentWindow->zeelATronEntireProcessList();
    }
    bool importDialogOpen() const override
    {
        return m_editor.parentWindow && m_editor.parentWindow->importDialogOpen();
    }
    bool inMouseDrop() const override { return m_editor.inMouseDrop; }
    void setInMouseDrop(bool value) override { m_editor.inMouseDrop = value; }
    bool& leftSideLast() override { return m_editor.leftSideLast; }
    QStringList& noOrientation() override { return m_editor.noOrientation; }

    DragLayer* currentDragLayer() const override { return m_editor.currentDragLayer.get(); }
    void setCurrentDragLayer(std::shared_ptr<DragLayer> pick) override { m_editor.currentDragLayer = std::move(pick); }
    void clearDragLayerPicture() override { m_editor.dragLayerPicture = QImage(); }
    // The system drag of a picked-up image is started and held by the
    // pointer gestures; once it was dropped there is nothing left here.
    void clearDragginLayer() override {}

    bool withinMyBounds(ZeelGroup& group, qint64 x, qint64 y) override
    {
        if (!m_hits || m_hitsRetina != ModuleImage::Retina) {
            m_hits = EditorPreview::HitContext::fromResources(ModuleImage::Retina);
            m_hitsRetina = ModuleImage::Retina;
        }
        return EditorPreview::withinMyBounds(group, static_cast<int>(x), static_cast<int>(y), *m_hits);
    }

    void DrawPreview() override { m_editor.DrawPreview(true, -1); }
    void DrawPreviewDragLayer() override { m_editor.DrawPreviewDragLayer(); }
    void getPossibleZeellayouts() override
    {
        m_editor.getPossibleZeellayouts(false, -1, ccZeel::DesignsFill::MayFinishLater);
    }
    void refreshSpreadSelector() override { m_editor.refreshSpreadSelector(m_editor.currentSpread); }
    void startFuzzyLoadOnce() override { m_editor.TimerFuzzyLoad()->setMode(1); }
    void refreshPictures() override { m_editor.reloadShownSpreadPictures(); }

    void notice(const QString& text) override { Answers::notice(text); }
    int askButtons(const QString& text, const QStringList& buttons) override
    {
        Question q;
        q.kind = Question::Kind::Buttons;
        q.text = text;
        q.buttons = buttons;
        const Answer a = Answers::ask(q);
        return a.withdrawn ? -1 : a.button;
    }
    void beep() override { emit m_editor.beep(); }

    void showSpreadBackgroundTip() override
    {
        if (!m_editor.parentWindow)
            return;
        QWidget* control = m_editor.RectangleTools()->isVisible() ? static_cast<QWidget*>(m_editor.CanvasBGColor())
                                                                   : static_cast<QWidget*>(m_editor.ZSButtonIconTools());
        const QRect frame = m_editor.parentWindow->windowFrame();
        const QPoint panel = m_editor.parentWidget() ? m_editor.pos() : QPoint();
        const QPoint inPanel = control->mapTo(&m_editor, QPoint());
        const int x = frame.left() + panel.x() + inPanel.x() + control->width() / 2;
        const int y = frame.top() + panel.y() + inPanel.y() + control->height();
        m_editor.parentWindow->showTip(
            x, y, QStringLiteral("Spread Background Image?"),
            QStringLiteral("If you are looking to layer images on top of a background image, you can use the "
                           "Spread Background Color tool."),
            QStringLiteral("NE"), QString(), QString(), 11);
    }

    // The import shows its own progress; the drop goes on once it is done.
    QList<DroppedPhotos::StripNote> importIntoStrip(const QStringList& files) override
    {
        ImageBrowser* strip = m_editor.ImageBrowser1();
        strip->keepImportProblems();
        strip->AddImages(files, true);
        strip->waitForImports();
        QList<DroppedPhotos::StripNote> notes;
        for (const ImageBrowser::ImportProblem& problem : strip->takeImportProblems())
            notes.append({problem.path, problem.text});
        return notes;
    }
    void clearStripSelection() override { m_editor.ImageBrowser1()->ClearSelection(); }
    void refreshStrip() override
    {
        ImageBrowser* strip = m_editor.ImageBrowser1();
        strip->updateHideUsedImages = true;
        strip->drawBuffer();
        strip->update();
    }

    DroppedPhotos::Loaded loadPhotos(const QStringList& files) override
    {
        ImageBrowser* strip = m_editor.ImageBrowser1();
        const bool showProgress = files.size() > 1;
        const DroppedPhotos::Loaded loaded
            = DroppedPhotos::load(files, [this, showProgress](qint64 done, qint64 total) {
                  if (showProgress)
                      m_editor.showImportProgress(done, total);
              });
        if (showProgress && !loaded.abandoned)
            m_editor.ImageBrowser1_ImageAddedProgressDone(strip);
        return loaded;
    }

    std::unique_ptr<QObject> holdInput() override
    {
        return m_editor.parentWindow ? m_editor.parentWindow->holdInput() : nullptr;
    }
    bool answerMeanwhile() override
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return !Answers::programEnding();
    }

    void processCurrentDragLayer() override { PickUp::processCurrentDragLayer(*this); }
    void fillPageBleed() override { m_editor.ActionFillPageBleed(true); }
    void fillSpreadBleed() override { m_editor.ActionFillSpreadBleed(true); }
    void addUndoState(const QString& label) override { m_editor.addUndoState(label); }
    // A double-click on a text box opens the text box dialog on it.
    void ActionTextProperties(qint64 index) override { m_editor.ActionTextProperties(index); }
    void ActionFixOrientation() override { m_editor.ActionFixOrientation(); }

private:
    ccZeel& m_editor;
    std::optional<EditorPreview::HitContext> m_hits;
    double m_hitsRetina = 0;
};

QPoint spreadPoint(const ccZeel& editor, int x, int y)
{
    const Spread* spread = editor.currentSpread.get();
    if (!spread)
        return QPoint(x, y);
    return spreadPointOf(x, y, spread->spreadRTLeft, spread->spreadRTTop, ModuleImage::Retina);
}

} // namespace

DropsHost& ccZeel::dropsHost()
{
    if (!m_dropsHost)
        m_dropsHost = std::make_shared<ZeelDropsHost>(*this);
    return *m_dropsHost;
}

void ccZeel::wireCanvasDrops()
{
    EditorCanvas* canvas = CanvasPreview();
    canvas->setAcceptDrops(true);
    canvas->DragOver = [this](int x, int y, const QMimeData* data) { return CanvasPreview_DragOver(x, y, data); };
    canvas->DropObject = [this](int x, int y, const QMimeData* data) { return CanvasPreview_DropObject(x, y, data); };
    canvas->DragExit = [this] { CanvasPreview_DragExit(); };
    canvas->DoubleClick = [this](int x, int y) { CanvasPreview_DoubleClick(x, y); };
}

EditorCanvas::DragAnswer ccZeel::CanvasPreview_DragOver(int x, int y, const QMimeData* data)
{
    // Refused wherever it moves now: nothing of the drag is read.
    if (DragFeedback::refusesEveryDrop(dropsHost()))
        return {true, false};
    const DragFeedback::Answer answer
        = DragFeedback::dragOver(dropsHost(), DragMarks::payloadOf(data), spreadPoint(*this, x, y));
    return {answer.refuse, answer.copyCursor};
}

bool ccZeel::CanvasPreview_DropObject(int x, int y, const QMimeData* data)
{
    // A drop the canvas would not handle is refused, as its drag was: its
    // source is told so and keeps what it dragged, never that a drop nothing
    // came of was taken. (One that comes while another drop is under way
    // never gets here: DropGate.)
    if (DragFeedback::refusesEveryDrop(dropsHost()))
        return false;
    // Taken in here, handled from the event loop once the drag has ended
    // (DropLater): the drag's data and the zone it left are read now, while
    // they are there.
    DropLater::take(this, [this, x, y, drag = DragMarks::payloadOf(data),
                           zone = currentSpread ? currentSpread->dropZone : QString()] {
        CanvasDrop::drop(dropsHost(), drag, spreadPoint(*this, x, y), zone);
    });
    return true;
}

void ccZeel::CanvasPreview_DragExit()
{
    DragFeedback::dragExit(dropsHost());
}

void ccZeel::CanvasPreview_DoubleClick(int x, int y)
{
    PickUp::doubleClick(dropsHost(), spreadPoint(*this, x, y));
}

void ccZeel::AddImageToSpread(const QStringList& files, const ZeelGroupPtr& group, QPoint dropPoint)
{
    AddImages::addImageToSpread(dropsHost(), files, group, dropPoint,
                                currentSpread ? currentSpread->dropZone : QString());
}

void ccZeel::ProcessCurrentDragLayer()
{
    PickUp::processCurrentDragLayer(dropsHost());
}

bool ccZeel::AreColorProfilesAllTheSame(const QStringList& files)
{
    return ColorProfiles::allTheSame(files, profiles, profileFiles);
}
