// The Output pane's sharpening button: the settings window steps aside for
// the sharpening preview of the editor's spread and comes back when the
// preview closes.
#include "editor/ccZeel.h"
#include "output/prefs/CCPrefOutput.h"
#include "output/preview/WindowPreview.h"
#include "prefs/ui/SettingsServices.h"
#include "ui/StepAside.h"
#include "widgets/ZSButtonPicture.h"

void CCPrefOutput::connectSharpeningButton()
{
    connect(ZSButtonPictureConfigSharpening(), &ZSButtonPicture::Action, this,
            &CCPrefOutput::ZSButtonPictureConfigSharpening_Action);
}

void CCPrefOutput::ZSButtonPictureConfigSharpening_Action()
{
    QWidget* mainWindow = settingsServices().mainWindow ? settingsServices().mainWindow() : nullptr;
    ccZeel* editor = mainWindow ? mainWindow->findChild<ccZeel*>() : nullptr;
    QWidget* settings = window();
    StepAside::hide(settings);
    auto* preview = new WindowPreview(PreviewSubject::ofEditor(editor), mainWindow);
    preview->WithParent = true;
    preview->settingsWindow = settings;
    preview->Setup();
    preview->showWindow();
}
