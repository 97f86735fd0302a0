#pragma once
// The gallery window of the main window against the fake PhotoShelter, as
// the end-to-end tests of the gallery Upload reach it.
#include "AlbumTestParts.h"

#include "gallery/ui/CCGallery.h"
#include "gallery/ui/CCGalleryChoices.h"
#include "gallery/ui/GalleryTreeList.h"
#include "gallery/ui/WindowGallery.h"
#include "mainwindow/WindowMain.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"

#include <QPointer>
#include <QStringList>

namespace GalleryPanelParts {

// The gallery window (from the header's button, or from File › Send To
// Gallery, which an album never saved may use), PhotoShelter signed in the
// first time as pat@studio.test, the gallery "Album Proofs" chosen; null
// when it did not come. `boxes`: the plain boxes shown, told on a failure.
inline CCGallery* albumProofs(WindowMain& window, const QStringList& boxes, bool fromTheMenu = false)
{
    if (fromTheMenu)
        window._GalleryItem_Action();
    else
        window.ZSCyborgButtonGalleries_Action();
    QPointer<WindowGallery> gallery = WindowGallery::existing();
    EXPECT_TRUE(gallery);
    if (!gallery)
        return nullptr;
    if (gallery->ccstate() != QLatin1String("gallery")) {
        CCGalleryChoices* choices = gallery->CCGalleryChoices1();
        choices->ZSPopupGalleryCompanies()->setCurrentText(QStringLiteral("PhotoShelter"));
        choices->ZSPopupGalleryCompanies_Change(QStringLiteral("PhotoShelter"));
        choices->Textfieldusername()->setTextDefault(QStringLiteral("pat@studio.test"));
        choices->Textfieldpassword()->setTextDefault(QStringLiteral("s3cret"));
        choices->ZSButtonPictureOK_Action();
    }
    EXPECT_TRUE(AlbumTestParts::waitFor([&] { return gallery && gallery->ccstate() == QLatin1String("gallery"); }))
        << boxes.join(" | ").toStdString();
    if (!gallery)
        return nullptr;
    CCGallery* panel = gallery->CCGallery1();
    int row = -1;
    EXPECT_TRUE(AlbumTestParts::waitFor([&] {
        for (int i = 0; i < panel->ListCount() && row < 0; ++i)
            if (panel->CellText(i) == QLatin1String("Album Proofs"))
                row = i;
        return row >= 0;
    }, Patience::kMs));
    panel->JSONList()->setListIndex(row);
    return row >= 0 ? panel : nullptr;
}

} // namespace GalleryPanelParts
