#include "bridge/CCPindral.h"
#include "ui/WorkWindow.h"

#include "app/Answers.h"
#include "app/FileErrors.h"
#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "bridge/PindralHandOff.h"
#include "bridge/PindralSendRecord.h"
#include "bridge/PindralLink.h"
#include "bridge/PindralPreferences.h"
#include "imaging/pipeline/JpegExport.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "render/SpreadPicture.h"
#include "widgets/PictureResources.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/controls/CCTextField.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>

#include <cerrno>

namespace {

const QColor kButtonBackground(0xEA, 0xEA, 0xEA);
// The browse button keeps this distance to the panel's right edge.
constexpr int kBrowseRightDistance = CCPindral::DesignWidth - 571;

// The sibling tool's logo, stretched over the whole canvas.
class PindralLogo : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QImage logo = PictureResources::picture(QStringLiteral("wq3logo128"));
        if (logo.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), logo, logo.rect());
    }
};

QLabel* plainLabel(QWidget* parent, const QString& text, const QRect& geometry, int pointSize, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    if (pointSize > 0) {
        QFont font = label->font();
        font.setPointSize(pointSize);
        label->setFont(font);
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

ZSButtonPicture* pictureButton(QWidget* parent, const QString& picture, const QRect& geometry)
{
    auto* button = ZSButtonPicture::withOnePicture(parent, picture, geometry, kButtonBackground);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Makes the file itself, failing when anything (a link included) already
// stands at the path; the exporter then replaces it in one step.
bool createExclusively(const QString& path, QString* reason)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *reason = FileErrors::reasonOf(errno, file.errorString());
        return false;
    }
    file.close();
    return true;
}

} // namespace

CCPindral::CCPindral(QWidget* parent)
    : QWidget(parent)
{
    resize(DesignWidth, DesignHeight);
    setFocusPolicy(Qt::NoFocus);
    CreateControls();
}

CCPindral* CCPindral::createHidden(QWidget* window)
{
    auto* panel = new CCPindral(window);
    panel->setObjectName(QStringLiteral("CCPindral1"));
    panel->setGeometry(1019, 486, DesignWidth, DesignHeight);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(102, 102, 102));
    panel->setPalette(palette);
    panel->setVisible(false);
    try {
        panel->Event_Open();
    } catch (const FolvaneException& failure) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("Pindral preferences: ") + failure.message());
    }
    return panel;
}

void CCPindral::CreateControls()
{
    m_label1 = plainLabel(this, QStringLiteral("Select the latest version of Pindral on your computer."),
                          QRect(176, 57, 404, 30), 0, QColor(0x22, 0x22, 0x22));

    m_close = pictureButton(this, QStringLiteral("greyclose"), QRect(319, 165, 120, 32));
    connect(m_close, &ZSButtonPicture::Action, this, &CCPindral::WQButton1_Action);

    m_browse = pictureButton(this, QStringLiteral("greybrowse"), QRect(451, 116, 120, 23));
    connect(m_browse, &ZSButtonPicture::Action, this, &CCPindral::WQButton2_Action);

    m_label2 = plainLabel(this, QStringLiteral("( You\u2019ll need Pindral 2.64 or later to connect )"),
                          QRect(100, 165, 168, 32), 10, QColor(0x66, 0x66, 0x66));
    m_label2->setWordWrap(true);

    m_logo = new PindralLogo(this);
    m_logo->setGeometry(100, 29, 64, 64);
    m_logo->setFocusPolicy(Qt::NoFocus);

    m_progress = new QProgressBar(this);
    m_progress->setGeometry(100, 209, 471, 27);
    m_progress->setRange(0, 100);
    m_progress->setVisible(false);

    m_heading = new ZSLabelHeading(this);
    m_heading->setText(QStringLiteral("Send to Pindral!"));
    m_heading->setWordWrap(true);
    m_heading->setGeometry(176, 36, 404, 30);

    m_send = pictureButton(this, QStringLiteral("greysendbig"), QRect(451, 165, 120, 32));
    connect(m_send, &ZSButtonPicture::Action, this, &CCPindral::WQButton3_Action);

    m_location = new CCTextFieldSmall(this);
    m_location->setGeometry(100, 116, 339, 23);
    m_location->setFocusPolicy(Qt::NoFocus);
}

void CCPindral::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_browse->move(width() - kBrowseRightDistance - m_browse->width(), m_browse->y());
}

void CCPindral::Event_Open()
{
    if (m_opened)
        return;
    m_opened = true;
    Setup();
}

void CCPindral::Setup()
{
    const PindralPreferences store;
    m_close->setVisible(true);
    m_browse->setVisible(true);
    m_location->setTextDefault(PindralHandOff::cutAppLocation(store.getValue(QStringLiteral("appLocation"))));
}

void CCPindral::WQButton1_Action()
{
    // During a send the window's close stops it, and the window goes once
    // it has (WindowPindral).
    window()->close();
}

void CCPindral::WQButton2_Action()
{
    if (m_sending)
        return;
    Question question;
    question.kind = Question::Kind::OpenFile;
    const Answer answer = Answers::ask(question);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    m_location->setTextDefault(QDir::toNativeSeparators(answer.path));
}

void CCPindral::WQButton3_Action()
{
    if (m_sending)
        return;
    const QString location = m_location->textDefault();
    if (!PindralHandOff::isLaunchable(location)) {
        Answers::notice(QStringLiteral("Please re-select Pindral"));
        return;
    }

    // However the send ends (a failure that escapes included), the panel is
    // idle again and its bar hidden, as long as the panel still exists; a
    // close asked meanwhile is carried out then.
    QPointer<CCPindral> self(this);
    const QPointer<WorkWindow> work = WorkWindow::of(window());
    bool launched = false;
    {
        struct Idle {
            QPointer<CCPindral>& panel;
            const QPointer<WorkWindow>& work;
            ~Idle()
            {
                if (panel) {
                    panel->m_sending = false;
                    panel->m_stopAsked = false;
                    panel->m_progress->setVisible(false);
                }
                if (work)
                    work->ended();
            }
        } idle{self, work};
        m_sending = true;
        m_stopAsked = false;
        if (work)
            work->started();
        launched = send(location);
    }
    if (launched && self)
        window()->close();
}

bool CCPindral::send(const QString& location)
{
    QPointer<CCPindral> self(this);
    m_progress->setValue(0);
    m_progress->setVisible(true);

    const std::shared_ptr<FolvaneProject> album = PindralLink::currentProject();
    if (!album)
        return false;
    const int count = int(album->Spreads.size());
    QString folder;
    if (count > 0) {
        folder = PindralHandOff::makeSendFolder(QDateTime::currentDateTime().addDays(-1));
        if (folder.isEmpty()) {
            Answers::notice(QStringLiteral("No folder for the spreads could be made in %1.")
                                .arg(QDir::toNativeSeparators(QDir::tempPath())));
            return false;
        }
    }

    QString arguments;
    for (int i = 0; i < count; ++i) {
        const int number = i + 1;
        // The album may have lost spreads while the event loop ran.
        if (i >= album->Spreads.size() || !album->Spreads.at(i))
            return false;
        m_progress->setValue(PindralHandOff::progressValue(number, count));
        const SpreadPtr spread = album->Spreads.at(i);
        const QString path = QDir(folder).filePath(PindralHandOff::fileName(album->getSafeProjectName(), number));

        spread->prepareForDisplay(false);
        bool drawn = false;
        bool written = false;
        QString reason;
        try {
            const QImage picture = SpreadRender::getPicture(*spread, 2048, 2048, true, -1, 0, false);
            drawn = !picture.isNull();
            if (drawn && createExclusively(path, &reason)) {
                ModuleImage::exportJpegVQ(picture, path, album->DPI, 99, false);
                written = true;
                // Known by its bytes: only then does a later send remove it.
                PindralSendRecord::wroteFile(path);
            }
        } catch (const IOException& e) {
            written = false;
            reason = e.systemReason();
        } catch (...) {
            spread->restoreForRuntime(false, true);
            throw;
        }
        spread->restoreForRuntime(false, true);
        if (!drawn) {
            // Nothing reached the disk: the picture itself could not be made.
            Answers::notice(QStringLiteral("Spread %1 could not be drawn, so nothing was handed to Pindral.").arg(number));
            return false;
        }
        if (!written) {
            Answers::notice(FileErrors::withReason(QStringLiteral("Spread %1 could not be written to %2")
                                                       .arg(number)
                                                       .arg(QDir::toNativeSeparators(path)),
                                                   reason)
                            + QLatin1Char('.'));
            return false;
        }
        arguments += PindralHandOff::kMarker + PindralHandOff::shellEscaped(path);

        if (spreadWritten)
            spreadWritten(number);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (!self || m_stopAsked || PindralLink::currentProject() != album)
            return false;
    }

    if (const SpreadPtr shown = PindralLink::editorSpread())
        shown->prepareForDisplay(false);
    // One argument and no shell: the paths' escapes are part of the text.
    if (!QProcess::startDetached(location, {arguments})) {
        Answers::notice(QStringLiteral("Pindral could not be started from %1.").arg(location));
        return false;
    }
    return true;
}
