#include "gallery/ui/GallerySizeMenu.h"

#include "gallery/GallerySpreadExport.h"
#include "widgets/ZeelMenu.h"

#include <QAction>

namespace {
bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

namespace GallerySizeMenu {

bool choose(ZeelMenu& menu, QString& size)
{
    if (menu.Count() == 0) {
        const QString chosen = same(size, GallerySpreadExport::kFull)    ? GallerySpreadExport::kFull
                               : same(size, GallerySpreadExport::kSmall) ? GallerySpreadExport::kSmall
                                                                         : GallerySpreadExport::kMedium;
        for (const QString& text : {GallerySpreadExport::kSmall, GallerySpreadExport::kMedium, GallerySpreadExport::kFull})
            menu.Append(text)->setChecked(text == chosen);
    }
    QAction* item = menu.PopUp();
    if (!item)
        return false;
    size = item->text();
    for (int i = 0; i < menu.Count(); ++i)
        menu.Item(i)->setChecked(same(menu.Item(i)->text(), size));
    return true;
}

} // namespace GallerySizeMenu
