#include "shell/ServiceWiring.h"

#include "albums/AlbumFormHost.h"
#include "albums/CCCustomAlbum.h"
#include "albums/CCPresetAlbum.h"
#include "albums/NewAlbumForms.h"

#include "app/Answers.h"
#include "shell/App.h"
#include "imaging/ModuleImage.h"
#include "imaging/pipeline/ImageProbes.h"
#include "imaging/pipeline/JpegLoader.h"
#include "imaging/pipeline/OutputSharpening.h"
#include "app/AppContext.h"
#include "editor/ccZeel.h"
#include "gallery/GalleryUnansweredSpreads.h"
#include "mainwindow/SpreadPointer.h"
#include "mainwindow/WindowMain.h"
#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"
#include "model/UndoEditorLink.h"
#include "render/DisplayFlags.h"
#include "render/RenderSetup.h"
#include "render/EditorLink.h"
#include "widgets/grid/GridSources.h"

#include <QApplication>
#include <QCursor>
#include <QThread>
#include "model/FolvaneProject.h"
#include "model/GroupHooks.h"
#include "model/OpenAlbum.h"
#include "model/PictureSource.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/controls/TextBackgrounds.h"

void ServiceWiring::connectImagePipeline()
{
    RenderSetup::installImagePipeline();
    // Groups centre and bound themselves on the album open in the main window.
    OpenAlbum::install([]() -> std::optional<OpenAlbum::Size> {
        FolvaneProject* album = appContext().currentProject ? appContext().currentProject() : nullptr;
        if (!album)
            return std::nullopt;
        return OpenAlbum::Size{album->Width(), album->Height(), album->Trim, album->DPI};
    });
}

void ServiceWiring::shareTheme(const App& app)
{
    WidgetTheme& theme = widgetEnvironment().theme;
    theme.FontStyle = app.FontStyle;
    theme.FontSizeLarge = app.FontSizeLarge;
    theme.FontSizeRegular = app.FontSizeRegular;
    theme.FontSizeSmall = app.FontSizeSmall;
    theme.dayModeTextColor = app.dayModeTextColor;
    theme.dayModeTextColorLight = app.dayModeTextColorLight;
    theme.dayModeBackgroundLight = app.dayModeBackgroundLight;
    theme.dayModeBackgroundRegular = app.dayModeBackgroundRegular;
    theme.vqbrandcolor = app.vqbrandcolor;
    textBackgrounds().TextBackgrndColor = app.TextBackgrndColor;
    textBackgrounds().TextBackgrndColorGrey = app.TextBackgrndColorGrey;
}

namespace {
// The main window's editor, or null.
ccZeel* editor()
{
    App* app = App::instance();
    return app && app->wm ? app->wm->CCZeel1() : nullptr;
}
} // namespace

int Globals::getSpreadMouseX()
{
    App* app = App::instance();
    return Globals::spreadMouseX(app ? app->wm.data() : nullptr, QCursor::pos());
}

int Globals::getSpreadMouseY()
{
    App* app = App::instance();
    return Globals::spreadMouseY(app ? app->wm.data() : nullptr, QCursor::pos());
}

void ServiceWiring::connectEditor()
{
    // The drawn buttons record the display's scale where the editor's
    // pictures read it.
    widgetEnvironment().retina = &ModuleImage::Retina;

    EditorLink::Hooks hooks;
    hooks.showFilename = []() -> std::optional<bool> {
        if (ccZeel* e = editor())
            return e->showFilename;
        return std::nullopt;
    };
    hooks.canvasExists = [] { return editor() != nullptr && editor()->CanvasPreview() != nullptr; };
    hooks.spreadMouseX = [] { return Globals::getSpreadMouseX(); };
    hooks.spreadMouseY = [] { return Globals::getSpreadMouseY(); };
    EditorLink::install(std::move(hooks));

    auto undo = std::make_shared<UndoEditor>();
    undo->currentGroup = []() -> ZeelGroupPtr {
        ccZeel* e = editor();
        return e ? e->currentZG : nullptr;
    };
    undo->setCurrentGroup = [](const ZeelGroupPtr& group) {
        if (ccZeel* e = editor())
            e->currentZG = group;
    };
    undo->clearDesignsGrid = [] {
        if (ccZeel* e = editor())
            e->WQGridListboxDesigns()->SetCurrentCells({});
    };
    undo->redrawImageStrip = [] {
        if (ccZeel* e = editor()) {
            e->ImageBrowser1()->updateHideUsedImages = true;
            e->ImageBrowser1()->drawBuffer();
            e->ImageBrowser1()->update();
        }
    };
    undo->redrawCanvas = [] {
        if (ccZeel* e = editor())
            e->DrawPreview(true, -1);
    };
    undo->decodePicturesLater = [](Spread& spread) {
        if (ccZeel* e = editor(); e && e->currentSpread.get() == &spread)
            e->picturesRestored();
    };
    // The open geometry dialog shows the restored group.
    undo->refreshSpreadSelector = [](Spread&) {
        if (ccZeel* e = editor())
            e->refreshSpreadSelector(e->currentSpread);
    };
    UndoEditorLink::install(undo);
    UndoEditorLink::installBeep([] { QApplication::beep(); });

    GridEditorLink::setCurrentSpreadStateRecorder([](const QString& label) {
        if (ccZeel* e = editor(); e && e->currentSpread)
            ModuleUndoRedo::AddState(e->currentSpread.get(), label);
    });
    FolvaneProject::identityWritten = [](const QString& identity, const QString& file) {
        GalleryUnansweredSpreads::albumWritten(identity, file);
    };
    FolvaneProject::editorCurrentSpread = []() -> std::shared_ptr<Spread> {
        ccZeel* e = editor();
        return e ? e->currentSpread : nullptr;
    };
    // Restored pictures start from the strip's thumbnails. The strip is a
    // widget: a worker thread (an output run restoring its render copies)
    // gets no thumbnail and loads from the file instead.
    GroupHooks::installStripLookup([](const QString& path) -> QImage {
        if (QThread::currentThread() != qApp->thread())
            return QImage();
        ccZeel* e = editor();
        if (!e)
            return QImage();
        const ImageBrowser* strip = e->ImageBrowser1();
        const qint64 index = strip->indexOfPath(path);
        // The strip's placeholder of a missing file is no picture of the
        // photo: a layer given it would measure its crop on it.
        if (index < 0 || strip->cells.at(index)->warning.contains(Layer::kFileMissing, Qt::CaseInsensitive))
            return QImage();
        return strip->cells.at(index)->thumbnail();
    });
}

void ServiceWiring::connectAlbumForms()
{
    newAlbumForms().makeCustomForm = [](QWidget* parent) -> QWidget* { return new CCCustomAlbum(parent); };
    newAlbumForms().makePresetForm = [](QWidget* parent) -> QWidget* { return new CCPresetAlbum(parent); };
    newAlbumForms().catalogueChanged = [](QWidget* form) {
        if (auto* preset = qobject_cast<CCPresetAlbum*>(form))
            preset->OpenSequence();
    };
    newAlbumForms().presetFormShown = [](QWidget* form) {
        if (auto* preset = qobject_cast<CCPresetAlbum*>(form))
            preset->reshowChoices();
    };
    newAlbumForms().setupPresetForm = [](QWidget* form) {
        // Without an open album the custom form has said so already and the
        // window is not shown: one notice is enough.
        AlbumFormHost* host = albumFormHost();
        if (auto* preset = qobject_cast<CCPresetAlbum*>(form); preset && host && host->openAlbum()) {
            preset->forNewAlbum = false;
            preset->setup();
        }
    };
}
