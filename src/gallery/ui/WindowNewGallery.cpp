#include "gallery/ui/WindowNewGallery.h"

#include "widgets/ZSLabelStandard.h"

namespace {
GalleryNameDialog::Design design()
{
    GalleryNameDialog::Design d;
    d.size = QSize(600, 250);
    d.title = QStringLiteral("Create a new gallery");
    d.parentLine = QRect(100, 44, 400, 20);
    d.parentText = QStringLiteral("Creating gallery in ");
    d.name = QRect(248, 81, 252, 22);
    d.label1 = QRect(100, 81, 100, 20);
    d.label1Text = QStringLiteral("Gallery Name");
    d.label2 = QRect(100, 115, 110, 20);
    d.label2Text = QStringLiteral("Gallery Description");
    d.description = QRect(248, 114, 252, 53);
    d.cancel = QRect(248, 179, 120, 33);
    d.ok = QRect(380, 179, 120, 33);
    d.emptyNameMessage = QStringLiteral("Hear Ye, A gallery must not be without a name!");
    return d;
}
} // namespace

WindowNewGallery::WindowNewGallery(QWidget* parent)
    : GalleryNameDialog(design(), parent)
{
    setObjectName(QStringLiteral("WindowNewGallery"));
}

WindowNewGallery* WindowNewGallery::openFor(GalleryPanelHost& panel)
{
    auto* dialog = new WindowNewGallery(panel.panelWidget() ? panel.panelWidget()->window() : nullptr);
    dialog->setCcg(&panel);
    dialog->show();
    return dialog;
}

void WindowNewGallery::word(const QString& type, bool shootProof, const QString& quotedRow, bool rowSelected)
{
    if (shootProof) {
        setWindowTitle(QStringLiteral("Create new ") + type + QStringLiteral(" Album"));
        Label1()->setText(QStringLiteral("Album Name"));
        Label2()->setText(QStringLiteral("Album Description"));
        LabelParent()->setText(QStringLiteral("Creating album for gallery ") + quotedRow);
        return;
    }
    setWindowTitle(QStringLiteral("Create new ") + type + QStringLiteral(" Gallery"));
    LabelParent()->setText(rowSelected ? QStringLiteral("Creating gallery in ") + quotedRow : QString());
}

void WindowNewGallery::create(GalleryPanelHost& panel, const QString& name, const QString& description)
{
    panel.createGallery(name, description);
}
