#include "update/WindowUpdateManual.h"

#include "app/Answers.h"
#include "ui/WindowKeyboard.h"
#include "update/SoftwareUpdate.h"
#include "update/UpdateContext.h"
#include "update/UpdateWindowHost.h"
#include "widgets/PictureResources.h"
#include "widgets/WQButton.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/controls/DesktopOpen.h"
#include "widgets/controls/ZSProgressBar.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <utility>
#include <QUrl>

#include <cmath>
#include <functional>

namespace {

const QColor kButtonBackground(0xEA, 0xEA, 0xEA);
// The status line while no download runs and none has ended.
const QString kNoDownload = QStringLiteral("No download is under way.");

QLabel* plainLabel(QWidget* parent, const QString& text, QRect geometry, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    QFont font = label->font();
    font.setPointSize(10);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// A press released over the link label opens its address.
class LinkPress : public QObject {
public:
    LinkPress(QLabel* label, std::function<void()> open) : QObject(label), m_open(std::move(open))
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* label = static_cast<QLabel*>(watched);
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* release = static_cast<QMouseEvent*>(event);
            if (release->button() == Qt::LeftButton && label->rect().contains(release->position().toPoint())) {
                m_open();
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> m_open;
};

bool isWebAddress(const QString& text)
{
    const QUrl link(text.trimmed(), QUrl::StrictMode);
    return !text.trimmed().isEmpty() && link.isValid()
           && (link.scheme() == QLatin1String("https") || link.scheme() == QLatin1String("http"));
}

ZSButtonPicture* pictureButton(QWidget* parent, const QString& picture, QRect geometry)
{
    auto* button = ZSButtonPicture::withOnePicture(parent, picture, geometry, kButtonBackground);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

WindowUpdateManual::WindowUpdateManual(QWidget* parent, std::function<HttpReply(const QString&, int)> fetch,
                                       bool checkNow)
    : QWidget(parent, Qt::Sheet | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
    , m_fetch(std::move(fetch))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Update"));
    resize(600, 289);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    CreateControls();
    if (checkNow)
        check();
    // Return presses the main button, whose face says what it does: Update
    // while an update is offered, else Ok, which only closes the window.
    WindowKeyboard::adopt(this, {.escape = [this] { ZSButtonCancel_Action(); },
                                 .enter = [this] {
                                     if (m_buttonPicture1->isVisible() && m_buttonPicture1->isEnabled())
                                         ZSButtonPicture1_Action();
                                 }});
}

void WindowUpdateManual::CreateControls()
{
    m_label1 = new ZSLabelLight(this);
    m_label1->setText(QStringLiteral("Folvane is phoning home to the mothership, even crazy alien technology is slowed "
                                     "down you earthling's \"broadband\"."));
    m_label1->setWordWrap(true);
    m_label1->setGeometry(100, 90, 400, 47);

    // The link's holder lies left of the window (WQButtonOk opens it) until
    // a paid upgrade brings its address into view.
    m_label2 = plainLabel(this, QStringLiteral(" "), QRect(-445, 199, 400, 28), QColor(0, 0, 255));
    new LinkPress(m_label2, [this] { openLink(); });

    m_buttonOk = new WQButton(this);
    m_buttonOk->setCaption(QStringLiteral("Ok"));
    m_buttonOk->setGeometry(731, 232, 87, 30);
    m_buttonOk->setFocusPolicy(Qt::NoFocus);
    connect(m_buttonOk, &WQButton::action, this, &WindowUpdateManual::WQButtonOk_action);

    m_label3 = plainLabel(this, QStringLiteral("You're running ver: "), QRect(100, 200, 139, 29), Qt::black);
    // The version line is longer than the laid-out text: it wraps within
    // the label's two lines rather than losing its number.
    m_label3->setWordWrap(true);
    QFont versionFont = m_label3->font();
    versionFont.setPixelSize(11);
    m_label3->setFont(versionFont);

    m_buttonCancel = pictureButton(this, QStringLiteral("greycancel"), QRect(251, 196, 120, 33));
    connect(m_buttonCancel, &ZSButtonPicture::Action, this, &WindowUpdateManual::ZSButtonCancel_Action);
    // Ok until the check offers an update: Return, which presses it, then
    // only closes the window.
    m_buttonPicture1 = pictureButton(this, QStringLiteral("greyok"), QRect(380, 196, 120, 33));
    connect(m_buttonPicture1, &ZSButtonPicture::Action, this, &WindowUpdateManual::ZSButtonPicture1_Action);

    m_heading = new ZSLabelHeading(this);
    m_heading->setText(QStringLiteral("Software Update"));
    m_heading->setGeometry(100, 60, 287, 20);

    m_progress = new ZSProgressBar(this);
    m_progress->min = 0;
    m_progress->Maximum = 100;
    m_progress->setValue(0);
    m_progress->setGeometry(100, 175, 400, 12);
    m_progress->setVisible(false);

    m_timer = new QTimer(this);
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &WindowUpdateManual::Timer1_Action);
    m_timer->start();

    m_status = plainLabel(this, QString(), QRect(100, 159, 400, 14), Qt::black);
    m_status->setVisible(false);
}

QString WindowUpdateManual::versionLine(int major, int minor, int bug)
{
    return QStringLiteral("You're running version %1.%2%3").arg(major).arg(minor).arg(bug);
}

qint64 WindowUpdateManual::progressPercent(qint64 bytes, qint64 size)
{
    if (size == 0)
        return 0;
    // Division first, then the factor: 29 of 100 gives 28.
    return static_cast<qint64>(std::trunc(double(bytes) / double(size) * 100.0));
}

void WindowUpdateManual::setMainButtonFace(const QString& picture)
{
    const QImage face = PictureResources::picture(picture);
    m_buttonPicture1->pictureUp = face;
    m_buttonPicture1->pictureDown = face;
    m_buttonPicture1->pictureHover = face;
    m_buttonPicture1->update(); // the window may be on show, with the face it had
}

void WindowUpdateManual::check()
{
    if (std::exchange(m_checked, true))
        return;
    Event_Open();
}

void WindowUpdateManual::Event_Open()
{
    const UpdateContext& context = updateContext();
    m_label3->setText(versionLine(context.majorVersion, context.minorVersion, context.bugVersion));
    const bool available = m_fetch ? SoftwareUpdate::UpdateIsAvailableManual(m_fetch)
                                   : SoftwareUpdate::UpdateIsAvailableManual();
    const SoftwareUpdate::ModuleState& s = SoftwareUpdate::state();
    m_label1->setText(s.message.get());
    m_label2->setText(s.link.get());
    m_paidUpgrade = available && s.paidUpgrade.load();
    if (m_paidUpgrade) {
        // Nothing is downloaded for a paid upgrade: no progress to follow.
        // The sentence points at the link, so the link shows where the
        // progress would be, and the main button opens it.
        setMainButtonFace(QStringLiteral("greyupdate"));
        shouldUpdate = true;
        m_status->setVisible(false);
        m_progress->setVisible(false);
        if (isWebAddress(m_label2->text())) {
            m_label2->setGeometry(100, 155, 400, 20);
            QFont link = m_label2->font();
            link.setUnderline(true);
            m_label2->setFont(link);
            m_label2->setCursor(Qt::PointingHandCursor);
            m_label2->setToolTip(QStringLiteral("Opens the download page in your web browser"));
        }
        return;
    }
    if (available) {
        setMainButtonFace(QStringLiteral("greyupdate"));
        shouldUpdate = true;
        m_timer->start();
        m_progress->setVisible(true);
        m_status->setVisible(true);
    } else {
        setMainButtonFace(QStringLiteral("greyok"));
        shouldUpdate = false;
        m_status->setVisible(false);
    }
}

void WindowUpdateManual::openLink()
{
    if (isWebAddress(m_label2->text()))
        DesktopOpen::open(QUrl(m_label2->text().trimmed(), QUrl::StrictMode));
}

QString WindowUpdateManual::failureLine()
{
    const SoftwareUpdate::ModuleState& s = SoftwareUpdate::state();
    if (QString::compare(s.downloadStatus.get(), QLatin1String("failed"), Qt::CaseInsensitive) != 0)
        return QString();
    return QStringLiteral("The update could not be downloaded: ") + s.downloadProblem.get() + QLatin1Char('.');
}

bool WindowUpdateManual::archiveWaiting()
{
    // Looked at without the scan, which removes a partial download.
    const SoftwareUpdate::ModuleState& s = SoftwareUpdate::state();
    const QString version = s.currentOnlineVersion.get();
    return !version.isEmpty() && !isStatus(QStringLiteral("started"))
           && QFileInfo(SoftwareUpdate::archivePath(version)).isFile();
}

bool WindowUpdateManual::isStatus(const QString& status)
{
    return QString::compare(SoftwareUpdate::state().downloadStatus.get(), status, Qt::CaseInsensitive) == 0;
}

void WindowUpdateManual::Timer1_Action()
{
    // A paid upgrade downloads nothing: its window shows the link, never a
    // download's state.
    if (m_paidUpgrade)
        return;
    // A download that ended in failure says why, where its progress was.
    // Two lines, in the bar's place, so the reason shows whole.
    const QString failed = failureLine();
    m_status->setWordWrap(!failed.isEmpty());
    m_status->setGeometry(100, 159, 400, failed.isEmpty() ? 14 : 34);
    if (!failed.isEmpty()) {
        m_status->setText(failed);
        m_progress->setVisible(false);
        return;
    }
    const SoftwareUpdate::ModuleState& s = SoftwareUpdate::state();
    const qint64 progress = SoftwareUpdate::getInstallerDownloadProgress();
    const qint64 size = s.installerFileSize.load();
    const bool running = isStatus(QStringLiteral("started"));
    m_progress->setValue(progressPercent(progress, size));
    // Complete only when a download made the archive (or one waits from
    // before): an unknown size and an empty file are no download.
    const bool finished = isStatus(QStringLiteral("finished")) || archiveWaiting()
                          || (running && size > 0 && progress == size);
    if (finished) {
        m_status->setText(QStringLiteral("Download complete"));
        m_progress->setVisible(false);
        return;
    }
    if (!running) {
        m_status->setText(kNoDownload);
        m_progress->setVisible(false);
        return;
    }
    if (m_progress->isHidden())
        m_progress->setVisible(true);
    m_status->setText(size != 0 ? QStringLiteral("Downloading update, %1% completed").arg(m_progress->value())
                                : QStringLiteral("Downloading update..."));
}

void WindowUpdateManual::ZSButtonPicture1_Action()
{
    if (!shouldUpdate) {
        close();
        return;
    }
    if (m_paidUpgrade) {
        // Nothing to install: the upgrade is had from its page.
        openLink();
        close();
        return;
    }
    if (!SoftwareUpdate::InstallerDownloaded()) {
        const QString failed = failureLine();
        if (!failed.isEmpty())
            Answers::notice(failed + QStringLiteral(" Please try again later."));
        else if (isStatus(QStringLiteral("started")))
            Answers::notice(QStringLiteral("The update is still downloading, won't be too long."));
        else
            Answers::notice(QStringLiteral("The update has not been downloaded and no download is under way. Please "
                                           "open Software Update again to start it."));
        return;
    }
    UpdateWindowHost* window = updateContext().mainWindow ? updateContext().mainWindow() : nullptr;
    if (window && window->needsSaveAnswer()) {
        if (window->PromptToSave())
            return; // cancelled: nothing installed, the window stays
        window->markSaveAnswered();
    }
    if (!window) {
        QApplication::beep();
        return;
    }
    window->startTimerUpdate();
    close();
}

void WindowUpdateManual::ZSButtonCancel_Action()
{
    close(); // a running download goes on
}

void WindowUpdateManual::WQButtonOk_action()
{
    openLink();
    close();
}
