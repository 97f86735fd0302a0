#include "gallery/ui/CCGalleryOther.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "app/FileErrors.h"
#include "gallery/GalleryFilesFolder.h"
#include "gallery/GallerySpreadExport.h"
#include "gallery/GallerySettings.h"
#include "gallery/GalleryWatchedUpload.h"
#include "gallery/ui/GalleryMainHost.h"
#include "gallery/ui/GallerySizeMenu.h"
#include "gallery/ui/WindowGallery.h"
#include "model/FolvaneProject.h"
#include "output/ZeelAlbum.h"
#include "prefs/Preferences.h"
#include "widgets/PictureResources.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandard.h"
#include "widgets/ZSLabelStandardSmall.h"
#include "widgets/ZeelMenu.h"
#include "widgets/controls/DesktopOpen.h"
#include "ui/WorkWindow.h"
#include "widgets/controls/ZSProgressBar.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResizeEvent>
#include <QUrl>

const QString CCGalleryOther::kFolderName = QStringLiteral("Gallery Files");

namespace {
const QColor kGrey(234, 234, 234);

QString progressText(qint64 current, qint64 total)
{
    return QStringLiteral("Creating %1 of %2 images  ").arg(current).arg(total);
}
} // namespace

CCGalleryOther::CCGalleryOther(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CCGalleryOther"));
    resize(DesignWidth, DesignHeight);
    setVisible(false);

    m_prompt = new ZSLabelStandard(this);
    m_prompt->setObjectName(QStringLiteral("Label4"));
    m_prompt->setGeometry(100, 108, 397, 59);
    m_prompt->setWordWrap(true);
    m_prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_prompt->setText(QStringLiteral(
        "Your gallery was not listed, not to worry.  We can create gallery sized spreads that you can upload manually."));

    m_cancel = ZSButtonPicture::withOnePicture(this, QStringLiteral("greycancel"), QRect(221, 192, 120, 33), kGrey);
    m_cancel->setObjectName(QStringLiteral("ZSButtonPictureCancel"));

    m_progress = new ZSProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ZSProgressBar1"));
    m_progress->setGeometry(100, 266, 400, 14);
    m_progress->Maximum = 100;
    m_progress->setValue(0);
    m_progress->setVisible(false);

    m_status = new ZSLabelStandardSmall(this);
    m_status->setObjectName(QStringLiteral("ZSLabelStandardSmall1"));
    m_status->setGeometry(100, 241, 399, 20);
    m_status->setVisible(false);

    m_upload = ZSButtonPicture::withOnePicture(this, QStringLiteral("uploadgallery"), QRect(386, 192, 114, 33),
                                               QColor(242, 242, 242));
    m_upload->setObjectName(QStringLiteral("ZSButtonPictureUpload"));

    m_sizeButton = ZSButtonPicture::withOnePicture(this, QStringLiteral("zeelitfolder"), QRect(361, 192, 26, 33), kGrey);
    m_sizeButton->setObjectName(QStringLiteral("WQButtonConfigureZeel"));

    m_sizeMenu = new ZeelMenu(this);
    m_sizeMenu->setObjectName(QStringLiteral("ZeelMenu1"));

    m_run = new GalleryUploadRun(this);
    m_run->setObjectName(QStringLiteral("TimerProgress"));

    m_logo = new ZSButtonIcon(this);
    m_logo->setObjectName(QStringLiteral("CanvasLogo"));
    m_logo->setGeometry(100, 60, 200, 40);
    const QImage logo = PictureResources::picture(QStringLiteral("shootprooflogo"));
    m_logo->iconPictureUp = m_logo->iconPictureHover = m_logo->iconPictureDown = logo;
    m_logo->colorUp = m_logo->colorHover = m_logo->colorDown = kGrey;
    m_logo->setBGColorForAll(kGrey);
    m_logo->setFocusPolicy(Qt::NoFocus);
    m_logo->setState(QStringLiteral("up"));

    for (ZSButtonPicture* b : {m_cancel, m_upload, m_sizeButton})
        b->setFocusPolicy(Qt::NoFocus);
    connect(m_cancel, &ZSButtonPicture::Action, this, &CCGalleryOther::ZSButtonPictureCancel_Action);
    connect(m_upload, &ZSButtonPicture::Action, this, &CCGalleryOther::ZSButtonPictureUpload_Action);
    connect(m_sizeButton, &ZSButtonPicture::Action, this, &CCGalleryOther::WQButtonConfigureZeel_Action);
    connect(m_run, &GalleryUploadRun::progress, this, &CCGalleryOther::updateProgress);
    connect(m_run, &GalleryUploadRun::finished, this, &CCGalleryOther::finishUploadProgress);
}

CCGalleryOther::~CCGalleryOther()
{
    // A run under way stops before its next spread; its thread ends alone.
    delete m_run;
    m_run = nullptr;
}

void CCGalleryOther::setProgressInterval(int milliseconds)
{
    m_run->setTickInterval(milliseconds);
}

void CCGalleryOther::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The buttons keep their distance to the right and bottom edges; the
    // progress bar and its line to the left, right and bottom edges.
    const int dx = width() - DesignWidth;
    const int dy = height() - DesignHeight;
    m_cancel->move(221 + dx, 192 + dy);
    m_upload->move(386 + dx, 192 + dy);
    m_sizeButton->move(361 + dx, 192 + dy);
    m_progress->setGeometry(100, 266 + dy, 400 + dx, 14);
    m_status->setGeometry(100, 241 + dy, 399 + dx, 20);
}

QString CCGalleryOther::logoFor(const QString& type)
{
    if (type.compare(QLatin1String("Pic-Time"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Pictimelogo");
    if (type.compare(QLatin1String("Pixieset"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Pixiesetlogo");
    if (type.compare(QLatin1String("Pass"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Passlogo");
    return QString();
}

void CCGalleryOther::UpdateIcons(bool replacePictures)
{
    if (!currentGO) {
        m_logo->setVisible(false);
        return;
    }
    const QString logo = logoFor(currentGO->type);
    if (replacePictures) {
        if (logo.isEmpty())
            return;
        const QImage picture = PictureResources::picture(logo);
        m_logo->iconPictureUp = m_logo->iconPictureDown = m_logo->iconPictureHover = picture;
        m_logo->update();
    }
    m_logo->setVisible(true);
    m_prompt->setText(QStringLiteral("Click Upload to begin creating gallery images for ") + currentGO->type);
}

void CCGalleryOther::closeWindow()
{
    if (parentwindow)
        parentwindow->close();
}

void CCGalleryOther::ZSButtonPictureCancel_Action()
{
    // The run stops before its next spread; nothing more lands in the folder,
    // and the window goes at once (with it the run, which tells no more).
    m_run->cancel();
    if (WorkWindow* work = WorkWindow::of(window()); work && work->working())
        work->ended(true);
    else
        closeWindow();
}

void CCGalleryOther::ZSButtonPictureUpload_Action()
{
    startUploadProgress();
}

void CCGalleryOther::WQButtonConfigureZeel_Action()
{
    if (!parentwindow)
        return;
    if (GallerySizeMenu::choose(*m_sizeMenu, parentwindow->size))
        m_sizeButton->update();
}

void CCGalleryOther::setRunControlsEnabled(bool enabled)
{
    m_upload->setEnabled(enabled);
    m_sizeButton->setEnabled(enabled);
}

GalleryUploadRun::Uploader CCGalleryOther::mover(const QString& folder)
{
    return [folder](const QString& file, const GalleryTransferWatch& watch) -> GalleryUploadRun::Outcome {
        if (watch.stopped())
            return {false, GalleryWatchedUpload::cancelled()};
        QString reason;
        const QString failure = GalleryFilesFolder::moveInto(file, folder, kFolderName, &reason);
        GalleryUploadRun::Outcome outcome{failure.isEmpty(), failure};
        // A disk without room takes no later spread either: the run stops
        // and says so once.
        if (!outcome.ok && FileErrors::isNoRoom(reason))
            outcome.refusal = GalleryRefusal::EverySpread;
        return outcome;
    };
}

void CCGalleryOther::startUploadProgress()
{
    if (m_run->running())
        return;
    destination.clear();
    if (parentwindow)
        parentwindow->errors.clear();
    FolvaneProject* album = parentwindow && parentwindow->wm ? parentwindow->wm->currentProject() : nullptr;
    Preferences* prefs = appContext().prefs;
    GalleryUploadRun::Job job;
    if (!album || !prefs || !parentwindow->uploadJob(job)) {
        Answers::notice(QStringLiteral("We were not able to create the images"));
        return;
    }
    QString output;
    try {
        output = prefs->getZeelFolder(album->getSafeProjectName());
    } catch (const FolvaneException&) {
        output.clear();
    }
    if (output.isEmpty() || !QFileInfo(output).isDir()) {
        Answers::notice(QStringLiteral("We were not able to create files"));
        return;
    }
    destination = QDir(output).filePath(kFolderName);
    QDir().mkpath(destination);
    if (!QFileInfo(destination).isDir()) {
        Answers::notice(QStringLiteral("We were not able to create folder"));
        return;
    }
    // The folder is used as it stands: a copy an export the program could
    // not end left cut short goes at the next start, by that run's record.
    job.service = currentGO ? currentGO->type : QStringLiteral("Other ...");
    job.upload = mover(destination);
    job.skipOnLoaderMessage = true;
    m_spreads = job.album->spreadCount();

    setRunControlsEnabled(false);
    m_progress->setValue(0);
    m_progress->Maximum = m_spreads;
    m_progress->setVisible(true);
    m_status->setText(progressText(1, m_spreads));
    m_status->setVisible(true);
    if (!m_run->start(std::move(job))) {
        setRunControlsEnabled(true);
        m_progress->setVisible(false);
        m_status->setVisible(false);
        Answers::notice(QStringLiteral("We were not able to create the images"));
        return;
    }
    if (WorkWindow* work = WorkWindow::of(window()))
        work->started();
}

void CCGalleryOther::updateProgress(qint64 current, qint64 total, const QString&)
{
    m_progress->setVisible(true);
    m_status->setVisible(true);
    m_progress->setValue(current);
    m_status->setText(progressText(current, total));
}

void CCGalleryOther::finishUploadProgress(const QStringList& errors)
{
    setRunControlsEnabled(true);
    m_progress->setValue(m_progress->Maximum);
    m_status->setText(QStringLiteral("Finishing"));
    QStringList lines = errors;
    if (parentwindow) {
        lines = parentwindow->errors + errors;
        parentwindow->errors.clear();
    }
    const GalleryUploadRun::Ending& run = m_run->lastEnding();
    GalleryFilesFolder::Ending ending;
    ending.spreads = m_spreads;
    ending.made = run.uploaded.size();
    ending.errors = lines;
    ending.stoppedBy = run.refusal;
    ending.stoppedAt = run.refusedSpread;
    // What the folder holds of the spreads this run did not make is an
    // earlier export's: the message says so rather than pass it for new.
    for (int k = 0; k < m_spreads && !destination.isEmpty(); ++k)
        if (!run.uploaded.contains(k)
            && QFileInfo(QDir(destination).filePath(GallerySpreadExport::fileName(k))).isFile())
            ending.earlier << k + 1;
    ending.service = currentGO ? currentGO->type : QString();
    ending.folder = destination;
    // The folder and the page open first, untold, so that the one message
    // at the end can say what did not open and how to get there by hand;
    // a run that made nothing opens neither.
    const bool nothing = GalleryFilesFolder::madeNothing(ending);
    if (!destination.isEmpty() && !nothing)
        ending.folderOpened = DesktopOpen::tryOpen(QUrl::fromLocalFile(destination));
    if (currentGO) {
        ending.page = GallerySettings::fileOnlyServicePage(currentGO->type);
        if (!ending.page.isEmpty() && !nothing)
            ending.pageOpened = DesktopOpen::tryOpen(QUrl(ending.page));
    }
    // The run is over: while its message is read the panel shows no step
    // that has ended.
    m_progress->setVisible(false);
    m_status->setVisible(false);
    m_status->setText(QString());
    m_progress->setValue(0);
    Answers::notice(GalleryFilesFolder::endMessage(ending));
    if (parentwindow && parentwindow->wm)
        parentwindow->wm->redrawEditor();
    if (WorkWindow* work = WorkWindow::of(window()); work && work->working())
        work->ended(true);
    else
        closeWindow();
}
