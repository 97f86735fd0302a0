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
#include <QLabel>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace {

const QColor kButtonBackground(0xEA, 0xEA, 0xEA);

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

ZSButtonPicture* pictureButton(QWidget* parent, const QString& picture, QRect geometry)
{
    auto* button = ZSButtonPicture::withOnePicture(parent, picture, geometry, kButtonBackground);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

WindowUpdateManual::WindowUpdateManual(QWidget* parent)
    : QWidget(parent, Qt::Sheet | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Update"));
    resize(600, 289);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    CreateControls();
    Event_Open();
    WindowKeyboard::adopt(this, {.escape = [this] { ZSButtonCancel_Action(); }});
}

void WindowUpdateManual::CreateControls()
{
    m_label1 = new ZSLabelLight(this);
    m_label1->setText(QStringLiteral("Folvane is phoning home to the mothership, even crazy alien technology is slowed "
                                     "down you earthling's \"broadband\"."));
    m_label1->setWordWrap(true);
    m_label1->setGeometry(100, 90, 400, 47);

    // The link's holder lies left of the window: WQButtonOk opens it.
    m_label2 = plainLabel(this, QStringLiteral(" "), QRect(-445, 199, 400, 28), QColor(0, 0, 255));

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
    m_buttonPicture1 = pictureButton(this, QStringLiteral("greyupdate"), QRect(380, 196, 120, 33));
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
}

void WindowUpdateManual::Event_Open()
{
    const UpdateContext& context = updateContext();
    m_label3->setText(versionLine(context.majorVersion, context.minorVersion, context.bugVersion));
    const bool available = SoftwareUpdate::UpdateIsAvailableManual();
    const SoftwareUpdate::ModuleState& s = SoftwareUpdate::state();
    m_label1->setText(s.message.get());
    m_label2->setText(s.link.get());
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

QString WindowUpdateManual::failureLine()
{
    const SoftwareUpdate::ModuleState& s = SoftwareUpdate::state();
    if (QString::compare(s.downloadStatus.get(), QLatin1String("failed"), Qt::CaseInsensitive) != 0)
        return QString();
    return QStringLiteral("The update could not be downloaded: ") + s.downloadProblem.get() + QLatin1Char('.');
}

void WindowUpdateManual::Timer1_Action()
{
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
    m_progress->setValue(progressPercent(progress, size));
    const bool finished = progress == size
        || QString::compare(s.downloadStatus.get(), QLatin1String("finished"), Qt::CaseInsensitive) == 0;
    if (finished) {
        m_status->setText(QStringLiteral("Download complete"));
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
    if (!SoftwareUpdate::InstallerDownloaded()) {
        const QString failed = failureLine();
        Answers::notice(failed.isEmpty() ? QStringLiteral("The update is still downloading, won't be too long.")
                                         : failed + QStringLiteral(" Please try again later."));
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
    const QUrl link(m_label2->text().trimmed(), QUrl::StrictMode);
    if (!m_label2->text().isEmpty() && (link.scheme() == QLatin1String("https") || link.scheme() == QLatin1String("http")))
        DesktopOpen::open(link);
    close();
}
