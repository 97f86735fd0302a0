#include "maker/WindowPublish.h"

#include "albums/CCPresetAlbum.h"
#include "app/Answers.h"
#include "app/SettingsSource.h"
#include "net/HTTPSocket.h"
#include "suppliers/SupplierPreferences.h"
#include "maker/AddSupplierRun.h"
#include "maker/CatalogueCodeFile.h"
#include "maker/DesktopFiles.h"
#include "maker/MakerServices.h"
#include "maker/PublicationForm.h"
#include "maker/PublicationMail.h"
#include "maker/WindowAlbumCompany.h"
#include "ui/WindowKeyboard.h"
#include "widgets/WidgetEnvironment.h"

#include <QEvent>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {
const QString kFirstScript = QStringLiteral("/crm_scripts/folvane/v1/supplierVQPrevision.php");
const QString kSecondScript = QStringLiteral("/crm_scripts/folvane/v2/supplierVQPrevision.php");

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    if (palette.color(QPalette::Window) == colour && widget->autoFillBackground())
        return;
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// One post of the publication form; the event loop runs while it waits.
QString post(const QString& url, const QByteArray& body, const QList<QPair<QString, QString>>& headers,
             int timeoutSeconds)
{
    HTTPSocket socket;
    socket.Yield = true;
    for (const auto& [name, value] : headers)
        socket.SetRequestHeader(name, value);
    socket.setUrlEncodedBody(body);
    return socket.Post(url, timeoutSeconds);
}
} // namespace

WindowPublish::WindowPublish(QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Upload Album Supplier"));
    setFixedSize(440, 504);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setBackground(this, QColor(234, 234, 234));

    auto* form = new CCPresetAlbum(this);
    form->setObjectName(QStringLiteral("CCPresetAlbum1"));
    form->setGeometry(20, 7, 400, 417);
    form->installEventFilter(this);

    auto* publish = new QPushButton(QStringLiteral("Publish"), this);
    publish->setObjectName(QStringLiteral("PushButton1"));
    publish->setGeometry(238, 450, 135, 34);
    publish->setAutoDefault(false);
    publish->installEventFilter(this);

    auto* back = new QPushButton(QStringLiteral("Ooops.. Go Back"), this);
    back->setObjectName(QStringLiteral("PushButton2"));
    back->setGeometry(66, 450, 135, 34);
    back->setDefault(true);
    back->installEventFilter(this);

    auto* heading = new QLabel(QStringLiteral("One last check before we publish"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setGeometry(51, 20, 331, 20);

    auto* socket = new MakerMailSocket(this);
    socket->setObjectName(QStringLiteral("emailSocketSettings"));
    connect(socket, &MakerMailSocket::MessageSent, this, &WindowPublish::emailSocketSettings_MessageSent);
    connect(socket, &MakerMailSocket::ServerError, this, &WindowPublish::emailSocketSettings_ServerError);
    connect(socket, &MakerMailSocket::MessageMayHaveGone, this, &WindowPublish::emailSocketSettings_MessageMayHaveGone);

    // Idle until the mail has been accepted; then one tick ends the run.
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setSingleShot(true);
    timer->setInterval(makerServices().completionDelayMs);
    connect(timer, &QTimer::timeout, this, &WindowPublish::Timer1_Action);

    Event_Open();
    // Esc stays ignored (keyPressEvent): it closes through its buttons.
    WindowKeyboard::adopt(this);
}

CCPresetAlbum* WindowPublish::CCPresetAlbum1() const { return findChild<CCPresetAlbum*>(QStringLiteral("CCPresetAlbum1")); }
QPushButton* WindowPublish::PushButton1() const { return findChild<QPushButton*>(QStringLiteral("PushButton1")); }
QPushButton* WindowPublish::PushButton2() const { return findChild<QPushButton*>(QStringLiteral("PushButton2")); }
QLabel* WindowPublish::Label1() const { return findChild<QLabel*>(QStringLiteral("Label1")); }
MakerMailSocket* WindowPublish::emailSocketSettings() const
{
    return findChild<MakerMailSocket*>(QStringLiteral("emailSocketSettings"));
}
QTimer* WindowPublish::Timer1() const { return findChild<QTimer*>(QStringLiteral("Timer1")); }

void WindowPublish::Event_Open()
{
    const QColor light = widgetEnvironment().theme.dayModeBackgroundLight;
    setBackground(this, light);
    // The form's controls by name: the parts that make an album go.
    const CCPresetAlbum* form = CCPresetAlbum1();
    const auto part = [form](const char* name) {
        return form->findChild<QWidget*>(QString::fromLatin1(name));
    };
    if (QWidget* rectangle = part("Rectangle1"))
        setBackground(rectangle, light);
    for (const char* hidden : {"Label2", "TextFieldName", "ZSButtonPicture1"})
        if (QWidget* w = part(hidden))
            w->hide();
    for (const char* shown : {"Label10", "ZSPopupSpreadCount"})
        if (QWidget* w = part(shown))
            w->show();
}

bool WindowPublish::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && button->isEnabled()) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (button == PushButton1())
                return PushButton1_MouseDown(at.x(), at.y());
            if (button == PushButton2())
                return PushButton2_MouseDown(at.x(), at.y());
        }
    } else if (event->type() == QEvent::Paint && watched == CCPresetAlbum1()) {
        setBackground(CCPresetAlbum1(), widgetEnvironment().theme.dayModeBackgroundLight);
    }
    return QDialog::eventFilter(watched, event);
}

void WindowPublish::setButtonsEnabled(bool on)
{
    PushButton1()->setEnabled(on);
    PushButton2()->setEnabled(on);
}

bool WindowPublish::PushButton1_MouseDown(int, int)
{
    setButtonsEnabled(false);
    QPointer<WindowPublish> self(this);
    const auto stop = [&self](const QString& text) {
        Answers::notice(text);
        if (self)
            self->setButtonsEnabled(true);
        return false;
    };

    MakerServices& services = makerServices();
    const QString server = MakerServices::server();
    const std::optional<CatalogueVersion> online
        = OnlineCatalogueVersion::read(services.fetch, server, services.versionTimeoutSeconds);
    if (!self)
        return false;
    if (!online)
        return stop(QStringLiteral("The published supplier version could not be read from the server, so nothing "
                                   "was published. Please try again later."));

    const SupplierPreferences* store = AddSupplierRun::store();
    if (!store)
        return stop(QStringLiteral("The supplier catalogue is not available."));
    const CatalogueVersion local{store->MajorVersion, store->MinorVersion};
    QByteArray storeBytes;
    QFile copy(DesktopFiles::path(DesktopFiles::kStoreCopy));
    if (!DesktopFiles::copyStoreFile(store->preferencesFile()) || !copy.open(QIODevice::ReadOnly))
        return stop(QStringLiteral("The catalogue could not be copied to \"suppliersv1.txt\" on the Desktop, so "
                                   "nothing was published."));
    storeBytes = copy.readAll();
    copy.close();

    const QByteArray body = PublicationForm::body(*online, local, storeBytes);
    QList<QPair<QString, QString>> headers;
    const QString token = SettingsSource::instance().value(QStringLiteral("catalogPublishToken")).trimmed();
    if (!token.isEmpty())
        headers.append({QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token});

    // The first script's reply is not looked at; the second one decides.
    post(server + kFirstScript, body, headers, services.postTimeoutSeconds);
    if (!self)
        return false;
    const QString reply = post(server + kSecondScript, body, headers, services.postTimeoutSeconds);
    if (!self)
        return false;
    if (reply.compare(QLatin1String("Done"), Qt::CaseInsensitive) != 0) {
        stop(QStringLiteral("Server Error\n") + reply);
        if (self)
            close();
        return false;
    }
    Answers::notice(QStringLiteral("Done. Just sending an email to the geeks."));
    if (!self)
        return false;

    const MailMessage message = PublicationMail::build(local, DesktopFiles::path(CatalogueCodeFile::kFileName));
    const QString problem = PublicationMail::addressProblem(message);
    if (!problem.isEmpty())
        return stop(problem);
    // Without a mail server the mail cannot go, now or later: said as such.
    const SmtpAccount account = PublicationMail::account();
    if (!account.configured())
        return stop(QStringLiteral("The catalogue is published, but its mail to the geeks was not sent: no mail server "
                                   "is set (\"makerMailServer\" in settings.conf)."));
    emailSocketSettings()->send(account, message);
    setButtonsEnabled(true);
    return false;
}

bool WindowPublish::PushButton2_MouseDown(int, int)
{
    close();
    auto* editor = new WindowAlbumCompany;
    editor->PushButtonPublish()->setEnabled(true);
    editor->exec();
    return false;
}

void WindowPublish::emailSocketSettings_MessageSent()
{
    if (QTimer* timer = Timer1())
        timer->start();
}

void WindowPublish::emailSocketSettings_ServerError(const QString& reason)
{
    Answers::notice(QStringLiteral("Sorry, we were unable to communicate with the mothership.  Please try again later. \n")
                    + reason);
}

void WindowPublish::emailSocketSettings_MessageMayHaveGone(const QString& cause)
{
    Answers::notice(QStringLiteral("The catalogue is published, and its mail may have reached the geeks: the mail server "
                                   "had the whole mail and never said whether it took it (")
                    + cause + QStringLiteral("). Please ask them before you send it again."));
}

void WindowPublish::Timer1_Action()
{
    QPointer<WindowPublish> self(this);
    Answers::notice(QStringLiteral("All done. You're good to go!"));
    if (self)
        close();
}

void WindowPublish::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
