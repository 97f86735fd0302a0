#include "gallery/ui/WindowGallery.h"

#include <QFileInfo>

#include "gallery/GallerySpreadExport.h"
#include "gallery/ui/CCGallery.h"
#include "gallery/ui/CCGalleryChoices.h"
#include "gallery/ui/CCGalleryOther.h"
#include "gallery/ui/GalleryMainHost.h"
#include "model/FolvaneProject.h"
#include "output/SpreadZeelAlbum.h"
#include "app/AppContext.h"
#include "prefs/Preferences.h"
#include "ui/WindowKeyboard.h"
#include "ui/WorkWindow.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSPopup.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>

#include <cmath>

namespace {
QPointer<WindowGallery>& current()
{
    static QPointer<WindowGallery> window;
    return window;
}
} // namespace

WindowGallery::WindowGallery(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_choices(new CCGalleryChoices(this))
    , m_panel(new CCGallery(this))
    , m_other(new CCGalleryOther(this))
{
    setObjectName(QStringLiteral("WindowGallery"));
    setWindowTitle(QStringLiteral("Send To Gallery"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, widgetTheme().dayModeBackgroundRegular);
    setPalette(p);
    m_choices->setObjectName(QStringLiteral("CCGalleryChoices1"));
    m_choices->setGeometry(0, 0, CCGalleryChoices::DesignWidth, CCGalleryChoices::DesignHeight);
    m_panel->setObjectName(QStringLiteral("CCGallery1"));
    m_panel->setGeometry(0, 356, CCGallery::DesignWidth, CCGallery::DesignHeight);
    m_panel->setVisible(false);
    m_other->setObjectName(QStringLiteral("CCGalleryOther1"));
    m_other->setGeometry(0, 881, CCGalleryOther::DesignWidth, CCGalleryOther::DesignHeight);
    m_other->setAutoFillBackground(true);
    m_other->setVisible(false);
    setFixedSize(CCGalleryChoices::DesignWidth, CCGalleryChoices::DesignHeight);
    // A close while a panel's run goes on stops it (the upload's report
    // follows); the window goes once the run has ended.
    m_work = WorkWindow::adopt(this, [this] {
        if (m_panel->uploadRun()->running())
            m_panel->stopUpload();
        if (m_other->uploadRun()->running())
            m_other->ZSButtonPictureCancel_Action();
    });
    // Escape is the shown panel's Cancel (keyPressEvent). Return is the
    // provider choice's OK, from its login fields too.
    WindowKeyboard::adopt(this, {.escape = {}, .enter = [this] {
                                     if (m_state == QLatin1String("choices") && m_choices->isVisible())
                                         m_choices->ZSButtonPictureOK_Action();
                                 }});
}

WindowGallery::~WindowGallery() = default;

WindowGallery* WindowGallery::window(QWidget* parent)
{
    if (!current())
        current() = new WindowGallery(parent);
    return current();
}

WindowGallery* WindowGallery::existing()
{
    return current();
}

void WindowGallery::setup()
{
    size.clear();
    m_choices->parentwindow = this;
    m_panel->parentwindow = this;
    m_other->parentwindow = this;
    m_panel->currentGOAccount = currentgallery;
    m_choices->setup(false);
}

void WindowGallery::setccstate(const QString& state, const QString& service)
{
    if (state.compare(QLatin1String("gallery"), Qt::CaseInsensitive) == 0) {
        m_state = QStringLiteral("gallery");
        m_choices->setVisible(false);
        m_other->setVisible(false);
        setFixedSize(width(), m_panel->height());
        m_panel->move(0, 0);
        m_panel->setVisible(true);
        m_panel->loadGallery(true);
        return;
    }
    if (state.compare(QLatin1String("other"), Qt::CaseInsensitive) == 0) {
        m_state = QStringLiteral("other");
        m_choices->setVisible(false);
        m_panel->setVisible(false);
        setFixedSize(width(), m_other->height());
        m_other->move(int(std::trunc((width() - m_other->width()) / 2.0)), 0);
        m_other->UpdateIcons(true);
        m_other->setVisible(true);
        return;
    }
    m_state = QStringLiteral("choices");
    m_panel->setVisible(false);
    m_other->setVisible(false);
    setFixedSize(width(), m_choices->height());
    m_choices->setVisible(true);
    ZSPopup* services = m_choices->ZSPopupGalleryCompanies();
    if (!service.isEmpty() && services->Options.contains(service, Qt::CaseInsensitive))
        services->setCurrentText(service);
}

QString WindowGallery::CheckForDuplicateName(const QString& name)
{
    Preferences* prefs = appContext().prefs;
    const QStringList stored = prefs ? prefs->getSavedGalleryNames() : QStringList();
    QString free = name;
    while (stored.contains(free, Qt::CaseInsensitive))
        free += QLatin1Char('1');
    return free;
}

QString WindowGallery::albumFile() const
{
    const FolvaneProject* album = wm ? wm->currentProject() : nullptr;
    return album ? album->recordsFile() : QString();
}

QString WindowGallery::albumIdentity()
{
    FolvaneProject* album = wm ? wm->currentProject() : nullptr;
    if (!album)
        return QString();
    // The upload writes no file of the album: one whose file holds no
    // identity is known by the one made from that file, which its next save
    // writes (FolvaneProject::giveIdentity).
    return album->giveIdentity();
}

bool WindowGallery::takeRecordedIdentity(const QString& identity)
{
    FolvaneProject* album = wm ? wm->currentProject() : nullptr;
    if (!album || album->identity == identity)
        return false;
    album->becomesAlbum(identity);
    return album->identity == identity;
}

QString WindowGallery::albumName() const
{
    const FolvaneProject* album = wm ? wm->currentProject() : nullptr;
    return album ? album->Name : QString();
}

bool WindowGallery::uploadJob(GalleryUploadRun::Job& job) const
{
    FolvaneProject* album = wm ? wm->currentProject() : nullptr;
    if (!album)
        return false;
    job.album = std::make_shared<SpreadZeelAlbum>(album->Spreads);
    job.size = size;
    job.fullSize = QSize(int(album->Width()), int(album->Height()));
    job.dpi = album->DPI;
    return true;
}

QString WindowGallery::exportSpread(int index, const QString& folder)
{
    GalleryUploadRun::Job job;
    if (!uploadJob(job))
        return QString();
    return GallerySpreadExport::exportSpread(*job.album, index, job.size, job.fullSize, job.dpi, folder, errors);
}

void WindowGallery::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WindowGallery::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    if (!event->isAccepted())
        return;
    if (current() == this)
        current() = nullptr;
    if (wm)
        wm->showView(QStringLiteral("Folvane"));
}
