// The main window's "Galleries" view: the gallery window over the main
// window, for an album that has its file.
#include "app/Answers.h"
#include "editor/ccZeel.h"
#include "albums/CCBaseCamp.h"
#include "gallery/ui/GalleryMainHost.h"
#include "gallery/ui/WindowGallery.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"

namespace {

// Lives as a child of the main window, so the gallery window never outlives it.
class MainWindowGalleryHost : public QObject, public GalleryMainHost {
public:
    explicit MainWindowGalleryHost(WindowMain* window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("GalleryMainHost"));
    }
    FolvaneProject* currentProject() const override { return m_window->currentProject.get(); }
    void showView(const QString& state) override
    {
        m_window->ccState = state;
        m_window->SetCurrentContainerControl();
    }
    void redrawEditor() override
    {
        if (ccZeel* editor = m_window->CCZeel1())
            editor->DrawPreview(true, -1);
    }

private:
    WindowMain* m_window;
};

bool isView(const QString& state, const char* name)
{
    return state.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

GalleryMainHost* galleryHost(WindowMain* window)
{
    if (auto* host = window->findChild<MainWindowGalleryHost*>(QStringLiteral("GalleryMainHost"),
                                                               Qt::FindDirectChildrenOnly))
        return host;
    return new MainWindowGalleryHost(window);
}

} // namespace

void WindowMain::ZSCyborgButtonGalleries_Action()
{
    if (isView(ccState, "ZuvoDivi") || !currentProject)
        return;
    if (currentProject->vqp.isEmpty()) {
        Answers::notice(QStringLiteral("Please save your project before uploading to a Gallery"));
        SetCurrentContainerControl();
        return;
    }
    ccState = QStringLiteral("Galleries");
    SetCurrentContainerControl();
}

void WindowMain::showGalleriesView()
{
    m_editor->setVisible(false);
    WindowGallery* gallery = WindowGallery::window(this);
    gallery->setup();
    gallery->wm = galleryHost(this);
    gallery->show();
    gallery->raise();
    setHeaderStates(nullptr);
    m_home->setVisible(false);
}

bool WindowMain::_GalleryItem_Action()
{
    // A gallery receives an album's spreads: without an album the window
    // would have nothing to send, and closing it would leave an editor with
    // no album behind.
    if (!currentProject) {
        Answers::notice(QStringLiteral("Send To Gallery sends the spreads of an open album. Open or create an album "
                                       "first."));
        return true;
    }
    // The one gallery window, set up again on every choice.
    WindowGallery* gallery = WindowGallery::window(this);
    gallery->wm = galleryHost(this);
    gallery->setup();
    gallery->show();
    gallery->raise();
    return true;
}
