#include "gallery/ui/WindowNewFolder.h"

#include "widgets/ZSLabelStandard.h"

namespace {
GalleryNameDialog::Design design()
{
    GalleryNameDialog::Design d;
    d.size = QSize(512, 224);
    d.title = QStringLiteral("Create a new folder");
    d.name = QRect(210, 56, 252, 22);
    d.label1 = QRect(50, 57, 100, 20);
    d.label1Text = QStringLiteral("Folder Name");
    d.label2 = QRect(50, 88, 110, 20);
    d.label2Text = QStringLiteral("Folder Description");
    d.description = QRect(210, 87, 252, 53);
    d.ok = QRect(342, 153, 120, 33);
    d.cancel = QRect(210, 153, 120, 33);
    d.parentLine = QRect(50, 20, 255, 20);
    d.parentText = QStringLiteral("Creating folder in ");
    d.emptyNameMessage = QStringLiteral("Hear Ye, A folder must not be without a name!");
    return d;
}
} // namespace

WindowNewFolder::WindowNewFolder(QWidget* parent)
    : GalleryNameDialog(design(), parent)
{
    setObjectName(QStringLiteral("WindowNewFolder"));
}

WindowNewFolder* WindowNewFolder::openFor(GalleryPanelHost& panel)
{
    auto* dialog = new WindowNewFolder(panel.panelWidget() ? panel.panelWidget()->window() : nullptr);
    dialog->setCcg(&panel);
    dialog->show();
    return dialog;
}

void WindowNewFolder::word(const QString& type, bool shootProof, const QString& quotedRow, bool rowSelected)
{
    if (shootProof) {
        setWindowTitle(QStringLiteral("Create new ") + type + QStringLiteral(" Gallery"));
        Label1()->setText(QStringLiteral("Gallery Name"));
        Label2()->setText(QStringLiteral("Gallery Description"));
        LabelParent()->setText(QString());
        return;
    }
    setWindowTitle(QStringLiteral("Create new ") + type + QStringLiteral(" Folder"));
    LabelParent()->setText(rowSelected ? QStringLiteral("Creating folder in ") + quotedRow : QString());
}

void WindowNewFolder::create(GalleryPanelHost& panel, const QString& name, const QString& description)
{
    panel.createFolder(name, description);
}
