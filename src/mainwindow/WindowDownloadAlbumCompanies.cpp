#include "mainwindow/WindowDownloadAlbumCompanies.h"

#include "app/Answers.h"
#include "mainwindow/AppIconCanvas.h"
#include "mainwindow/WindowMainHost.h"
#include "ui/WindowCentring.h"
#include "ui/WindowKeyboard.h"
#include "ui/WorkWindow.h"
#include "mainwindow/StoppableFetch.h"
#include "update/SoftwareUpdate.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandard.h"

#include <QCloseEvent>
#include <QLabel>

namespace {

const QString kExplanation =
    QStringLiteral("Folvane automatically downloads the latest supplier albums. You only need to do this if you can't "
                   "find a previously existing album supplier in your list. Click OK to download.")
    + QChar(0x000B);
const QString kOffline = QStringLiteral(
    "It looks like we couldn't contact our server. Please make sure you are online and restart Folvane.");
const QString kIncomplete = QStringLiteral("The supplier file is incomplete. Please retry downloading.");
const QString kSuccess = QStringLiteral("Success! The album suppliers file has been downloaded.");
const QString kWriteFailed =
    QStringLiteral("We cannot update supplier file due to anti-virus or restricted file permission. ");
const QColor kButtonFill(0xEA, 0xEA, 0xEA);

QLabel* systemLabel(QWidget* parent, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

} // namespace

WindowDownloadAlbumCompanies::Environment WindowDownloadAlbumCompanies::Environment::standard(WindowMainHost* host)
{
    Environment env;
    // Every wait of an attempt (the online test, the file name's request, the
    // catalogue's) is given up when the window is closed.
    const auto stoppable = std::make_shared<StoppableFetch>();
    env.isOnline = [host, stoppable] {
        return host && stoppable->waitFor([host](QObject* context, std::function<void(bool)> answer) {
            host->askOnline(true, context, std::move(answer));
        });
    };
    env.fetch = [stoppable](const QString& url, int timeoutSeconds) { return stoppable->get(url, timeoutSeconds); };
    env.stopFetch = [stoppable] { stoppable->stop(); };
    env.serverAddress = SoftwareUpdate::serverAddress();
    env.fileName = [server = env.serverAddress, stoppable] {
        // The start-up's catalogue check notes the online file's name; a start
        // that opened an album handed over by the desktop skips that check,
        // and one whose check got no answer has no name: the name is asked
        // for now, as that check asks, with the window's events running.
        if (SoftwareUpdate::state().supplierFileName.get().trimmed().isEmpty() && !stoppable->stopped())
            SoftwareUpdate::SupplierUpdateIsAvailable(
                SoftwareUpdate::ReplyFetch([stoppable](const QString& url, int timeoutSeconds) {
                    return stoppable->get(url, timeoutSeconds);
                }),
                server, 0, 0);
        return SoftwareUpdate::state().supplierFileName.get();
    };
    env.fileNameProblem = [] { return SoftwareUpdate::state().supplierFileProblem.get(); };
    env.store = [host] { return host ? host->supplierCatalogueStore() : StartupChecks::CatalogueStore{}; };
    return env;
}

WindowDownloadAlbumCompanies::WindowDownloadAlbumCompanies(Environment environment, QWidget* parent)
    : QWidget(parent, Qt::Sheet | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_env(std::move(environment))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Download Album Companies"));
    setFixedSize(600, 215);
    CreateControls();
    Event_Open();
    // A close during an attempt stops it; the window goes once it has ended.
    // What a fetch brings after the stop is not used: nothing is written.
    if (m_env.fetch)
        m_env.fetch = [this, fetch = m_env.fetch](const QString& url, int timeoutSeconds) {
            const HttpReply reply = fetch(url, timeoutSeconds);
            return m_stopped ? HttpReply{} : reply;
        };
    m_work = WorkWindow::adopt(this, [this] {
        m_stopped = true;
        if (m_env.stopFetch)
            m_env.stopFetch();
    });
    // Escape is Close; Return is OK, the window's default button.
    WindowKeyboard::adopt(this, {.escape = [this] { ZSButtonPicture2_Action(); },
                                 .enter = [this] {
                                     if (m_ok->isVisible() && m_ok->isEnabled())
                                         ZSButtonPicture1_Action();
                                 }});
}

WindowDownloadAlbumCompanies* WindowDownloadAlbumCompanies::open(WindowMainHost* host, const QWidget* over)
{
    auto* window = new WindowDownloadAlbumCompanies(Environment::standard(host));
    WindowCentring::centreOn(window, over);
    window->show();
    return window;
}

void WindowDownloadAlbumCompanies::CreateControls()
{
    m_label1 = new ZSLabelStandard(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    // The text ends in a vertical tab, a line break where the text was
    // written; drawn as it is it shows as a box, so it is shown as the line
    // break it stands for.
    m_label1->setText(QString(kExplanation).replace(QChar(0x000B), QChar(QChar::LineSeparator)));
    m_label1->setWordWrap(true);
    m_label1->setGeometry(162, 37, 351, 55);

    m_label2 = systemLabel(this, QRect(100, 161, 388, 25));
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_ok = ZSButtonPicture::withOnePicture(this, QStringLiteral("greyok"), QRect(393, 126, 120, 33), kButtonFill);
    m_ok->setObjectName(QStringLiteral("ZSButtonPicture1"));
    m_ok->setFocusPolicy(Qt::NoFocus);
    connect(m_ok, &ZSButtonPicture::Action, this, &WindowDownloadAlbumCompanies::ZSButtonPicture1_Action);

    m_icon = new AppIconCanvas(this);
    m_icon->setObjectName(QStringLiteral("Canvas1"));
    m_icon->setGeometry(100, 38, 48, 48);

    m_close = ZSButtonPicture::withOnePicture(this, QStringLiteral("greyclose"), QRect(261, 126, 120, 33), kButtonFill);
    m_close->setObjectName(QStringLiteral("ZSButtonPicture2"));
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &ZSButtonPicture::Action, this, &WindowDownloadAlbumCompanies::ZSButtonPicture2_Action);
}

void WindowDownloadAlbumCompanies::Event_Open()
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, widgetTheme().dayModeBackgroundRegular);
    setPalette(background);
}

void WindowDownloadAlbumCompanies::ZSButtonPicture1_Action()
{
    // The wait keeps the event loop running, so a second press can arrive
    // meanwhile: it must not start a second attempt.
    if (m_running)
        return;
    m_running = true;
    m_work->started();
    if (!m_env.isOnline || !m_env.isOnline()) {
        // A server that answered with an error or a page of its own was
        // reached: that is what is told, not that it could not be contacted.
        const QString problem = CatalogueDownload::serverProblem(m_env.serverAddress, m_env.fetch, 4);
        // A stopped attempt changed nothing, and nothing is told of it.
        if (!m_stopped)
            Answers::notice(problem.isEmpty() ? kOffline : CatalogueDownload::serverProblemMessage(problem));
    } else if (!m_stopped) {
        const QString fileName = m_env.fileName ? m_env.fileName() : QString();
        const CatalogueDownload::Result result =
            CatalogueDownload::download(m_env.serverAddress, fileName, m_env.fetch, m_env.timeoutSeconds,
                                        m_env.store ? m_env.store() : StartupChecks::CatalogueStore{},
                                        m_env.fileNameProblem ? m_env.fileNameProblem() : QString());
        if (!m_stopped)
            switch (result.outcome) {
            case CatalogueDownload::Outcome::Written:
                Answers::notice(kSuccess);
                break;
            case CatalogueDownload::Outcome::Incomplete:
                Answers::notice(kIncomplete);
                break;
            case CatalogueDownload::Outcome::NoFile:
                Answers::notice(CatalogueDownload::noFileMessage(result.reason));
                break;
            case CatalogueDownload::Outcome::Refused:
                Answers::notice(CatalogueDownload::refusedMessage(result.reason));
                break;
            case CatalogueDownload::Outcome::WriteFailed:
                Answers::notice(CatalogueDownload::writeFailedMessage(result, kWriteFailed));
                break;
            }
    }
    m_running = false;
    m_work->ended(true);
}

void WindowDownloadAlbumCompanies::ZSButtonPicture2_Action()
{
    close();
}
