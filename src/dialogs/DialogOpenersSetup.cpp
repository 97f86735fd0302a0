#include "dialogs/DialogOpenersSetup.h"

#include "dialogs/WindowAdjustZG.h"
#include "dialogs/WindowBGImage.h"
#include "dialogs/WindowCreateTemplateWizard.h"
#include "dialogs/WindowFontDialog.h"
#include "editor/DialogOpeners.h"
#include "editor/TemplateWizardOpener.h"
#include "editor/ccZeel.h"
#include "editor/colours/BackgroundDialogOpener.h"
#include "widgets/WidgetEnvironment.h"

namespace Dialogs {

void installOpeners()
{
    DialogOpeners::installTextBox([](ccZeel& editor, const TextBoxDialogFields& fields) {
        auto* dialog = new WindowFontDialog(editor.window());
        if (fields.spreadToEdit) {
            QPalette palette = dialog->palette();
            palette.setColor(QPalette::Window, widgetTheme().dayModeBackgroundLight);
            dialog->setPalette(palette);
        }
        dialog->ccs = &editor;
        dialog->borderColor = Color::fromQColor(fields.borderColor);
        dialog->spreadToEdit = fields.spreadToEdit;
        dialog->txtIndexToEdit = fields.txtIndexToEdit;
        return GuardedWindow<TextBoxDialog>(dialog);
    });
    DialogOpeners::installGeometry([](ccZeel& editor) {
        auto* dialog = new WindowAdjustZG(editor.window());
        dialog->ccs = &editor;
        return GuardedWindow<GeometryDialog>(dialog);
    });
    BackgroundDialogOpener::install([](ccZeel& editor, const std::shared_ptr<Spread>& spread) {
        WindowBGImage* dialog = WindowBGImage::instance();
        dialog->ccs = &editor;
        dialog->spreadToEdit = spread;
        dialog->setup();
        // Modal to the user without blocking the caller.
        dialog->show();
        dialog->raise();
    });
    TemplateWizardOpener::install([](ccZeel& editor, qint64 imageCount) {
        WindowCreateTemplateWizard* wizard = WindowCreateTemplateWizard::instance(editor.window());
        wizard->imagecount = imageCount;
        wizard->ccs = &editor;
        wizard->setup();
        wizard->exec();
    });
}

void removeOpeners()
{
    DialogOpeners::installTextBox({});
    DialogOpeners::installGeometry({});
    BackgroundDialogOpener::install({});
    TemplateWizardOpener::install({});
}

} // namespace Dialogs
