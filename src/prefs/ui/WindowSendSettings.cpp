#include "prefs/ui/WindowSendSettings.h"
#include "app/ThreadStart.h"

#include "net/CertificateRefusal.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "app/HandOff.h"
#include "prefs/Preferences.h"
#include "prefs/SupportMail.h"
#include "prefs/ui/SettingsServices.h"
#include "ui/WindowKeyboard.h"
#include "widgets/WQButton.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/controls/CCTextField.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QUuid>
#include <memory>
#include <thread>

namespace {
ZSButtonPicture* pictureButton(QWidget* parent, const char* picture, QRect geometry)
{
    return ZSButtonPicture::withOnePicture(parent, QLatin1String(picture), geometry);
}

Preferences& store()
{
    if (!appContext().prefs)
        throw NilObjectException(QStringLiteral("The preference store is not there."));
    return *appContext().prefs;
}
} // namespace

WindowSendSettings::WindowSendSettings(QWidget* parent)
    : QWidget(parent ? parent : (settingsServices().mainWindow ? settingsServices().mainWindow() : nullptr),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Send your settings to Folvane!"));
    resize(600, 436);
    setMinimumSize(64, 64);

    m_intro = new ZSLabelLight(this);
    m_intro->setText(QStringLiteral("If you're reading this, it's because things haven't gone smoothly.  "
                                    "We're sorry and we'll work hard to get things right, fast."));
    m_intro->setWordWrap(true);
    m_intro->setGeometry(100, 92, 400, 34);

    m_restoreButton = new WQButton(this);
    m_restoreButton->ButtonType = 3;
    m_restoreButton->setCaption(QStringLiteral("Restore Settings"));
    m_restoreButton->setGeometry(20, 528, 150, 25);
    connect(m_restoreButton, &WQButton::action, this, &WindowSendSettings::WQButtonRestoreDefaults_action);

    m_address = new CCTextField(this);
    m_address->setCueTextDefault(QStringLiteral("Email Address"));
    m_address->setGeometry(100, 133, 400, 30);

    m_heading = new ZSLabelHeading(this);
    m_heading->setText(QStringLiteral("Send Settings to Support"));
    m_heading->setGeometry(100, 60, 400, 20);

    m_confirmAddress = new CCTextField(this);
    m_confirmAddress->setCueTextDefault(QStringLiteral("Confirm Email Address"));
    m_confirmAddress->setGeometry(100, 178, 400, 30);

    m_note = new QTextEdit(this);
    m_note->setGeometry(100, 223, 400, 100);
    m_note->setFrameShape(QFrame::NoFrame);
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_note->setAcceptRichText(true);
    m_note->setTabChangesFocus(true);
    QPalette notePalette = m_note->palette();
    notePalette.setColor(QPalette::Text, QColor(102, 102, 102));
    notePalette.setColor(QPalette::Base, QColor(242, 242, 242));
    m_note->setPalette(notePalette);
    m_note->setPlainText(QStringLiteral("Let us know how we can help..."));

    m_sendButton = pictureButton(this, "greysendsettings", {379, 338, 120, 33});
    connect(m_sendButton, &ZSButtonPicture::Action, this, &WindowSendSettings::ZSButtonPicture1_Action);
    m_cancelButton = pictureButton(this, "greycancel", {247, 338, 120, 33});
    connect(m_cancelButton, &ZSButtonPicture::Action, this, &WindowSendSettings::ZSButtonPicture2_Action);

    m_restoreLink = new ZSLabelLight(this);
    m_restoreLink->setText(QStringLiteral("Restore Default Settings"));
    m_restoreLink->setGeometry(100, 346, 137, 34);
    m_restoreLink->installEventFilter(this);

    for (QWidget* w : std::initializer_list<QWidget*>{m_restoreButton, m_sendButton, m_cancelButton, m_intro,
                                                      m_heading, m_restoreLink})
        w->setFocusPolicy(Qt::NoFocus);
    setTabOrder(m_address->TextField1(), m_confirmAddress->TextField1());
    setTabOrder(m_confirmAddress->TextField1(), m_note);

    m_timerFocus = new QTimer(this);
    m_timerFocus->setSingleShot(true);
    m_timerFocus->setInterval(500);
    connect(m_timerFocus, &QTimer::timeout, this, &WindowSendSettings::setup);
    m_timerFocus->start();

    // Open handler: the application's regular background.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, widgetTheme().dayModeBackgroundRegular);
    setPalette(palette);
    WindowKeyboard::adopt(this, {.escape = [this] { ZSButtonPicture2_Action(); }});
}

void WindowSendSettings::setup()
{
    m_address->TextField1()->setFocus();
}

void WindowSendSettings::ZSButtonPicture1_Action()
{
    const QString sender = m_address->textDefault();
    const QString problem = SupportMail::addressProblem(sender);
    if (!problem.isEmpty()) {
        Answers::notice(problem);
        return;
    }
    // Without a mail server nothing can go, now or later: that is the
    // cause, and nothing is recorded as sent.
    const SmtpAccount account = SupportMail::account();
    if (!account.configured()) {
        Answers::notice(SupportMail::noMailServerText());
        return;
    }

    // A mail that may have reached support goes again only when asked for.
    QString earlier;
    if (SupportMail::sendOut())
        earlier = QStringLiteral("An earlier send of your settings to the geeks @ Folvane HQ is still on its way. Send "
                                 "them again as well?");
    else if (SupportMail::unanswered() == SupportMail::Unanswered::Lost)
        earlier = QStringLiteral("An earlier send may have reached the geeks @ Folvane HQ already: the mail server had "
                                 "the whole mail and never said whether it took it. Send your settings again?");
    else if (SupportMail::unanswered() == SupportMail::Unanswered::Sending)
        earlier = QStringLiteral("An earlier send may have reached the geeks @ Folvane HQ already: Folvane ended "
                                 "before the mail server said whether it took it. Send your settings again?");
    if (!earlier.isEmpty() && !Answers::yesNo(earlier)) {
        // The photographer's No is the answer to the earlier send: it is not
        // asked about again.
        SupportMail::settledByTheUser();
        return;
    }

    SupportMail::Contents contents;
    contents.sender = sender;
    contents.note = m_note->toPlainText();
    if (settingsServices().currentProjectFile)
        contents.projectFile = settingsServices().currentProjectFile();
    contents.debugLogFile = DebugLog::file();
    // What the store holds is taken here; the files are read, bounded, and
    // the mail put together beside the window: an album's file can be
    // hundreds of megabytes.
    const SupportMail::Contents gathered = SupportMail::gather(store(), contents);

    // Recorded before the mail goes: should the answer never come, even to
    // a kill, the next send asks first.
    SupportMail::Unanswered before = SupportMail::Unanswered::None;
    QString unrecorded;
    if (!SupportMail::sending(&before, &unrecorded)) {
        Answers::notice(QStringLiteral("Your settings were not sent: Folvane could not write down that it is sending "
                                       "them (")
                        + unrecorded
                        + QStringLiteral("), and without that it could not tell, should the mail server's answer be "
                                         "lost, whether they went."));
        return;
    }
    m_sendButton->setEnabled(false);
    QPointer<WindowSendSettings> self(this);
    // The answer's call back is made here: a mail that finds no memory to
    // put together or to tell its end still settles its record and reaches
    // the window, whose Send stays off until it does.
    struct Answer {
        SmtpResult result;
        QStringList leftOut;
    };
    const auto answer = std::make_shared<Answer>();
    answer->result.errorText = QStringLiteral("There is not enough memory to put the mail together.");
    // Back on the GUI thread: the answer settles the record whether or not
    // the window is still there; what it says goes to the window.
    const auto answered = std::make_shared<HandOff::HandBack>(qApp, [self, answer, before] {
        const SmtpResult& result = answer->result;
        SupportMail::answered(result.sent                  ? SupportMail::Told::Sent
                              : result.verdict().unknown() ? SupportMail::Told::Lost
                                                           : SupportMail::Told::NotSent,
                              before);
        if (!self)
            return;
        if (result.sent)
            self->emailSocketSettings_MailSent(answer->leftOut);
        else
            self->emailSocketSettings_ServerError(result);
    });
    ThreadStart::detached([account, gathered, answer, answered] {
        try {
            SupportMail::Built built = SupportMail::build(gathered);
            const QByteArray mime
                = built.message.toMime("=_folvane_" + QUuid::createUuid().toByteArray(QUuid::Id128));
            SmtpResult result = SmtpClient::send(account, gathered.sender, built.message.to, mime);
            answer->leftOut = std::move(built.leftOut);
            answer->result = std::move(result);
        } catch (const std::bad_alloc&) {
            // The answer says so already.
        }
        answered->send();
    });
}

void WindowSendSettings::emailSocketSettings_MailSent(const QStringList& leftOut)
{
    m_sendButton->setEnabled(false);
    QString text = QStringLiteral("Email sent to the geeks @ Folvane HQ, they'll have a look and be in touch.");
    if (!leftOut.isEmpty())
        text += QStringLiteral("\n\n") + leftOut.join(QLatin1Char(' '));
    Answers::notice(text);
    emit sendFinished(true);
    close();
}

void WindowSendSettings::emailSocketSettings_ServerError(const SmtpResult& result)
{
    DebugLog::ZSSaveDebugLog(QStringLiteral("Sending settings to support failed: ") + result.errorText);
    const Net::ReplyVerdict verdict = result.verdict();
    // A server that refused was reached: it is told as a refusal, in its
    // own words. A server that had the whole mail and never answered may
    // have sent it: that is what is told, and every send after it asks
    // first until one is told sent (one that fails settles nothing; the
    // answer was recorded before this was called).
    // Only a mail server out of reach is the mothership's line.
    if (verdict.unknown())
        Answers::notice(QStringLiteral("Your settings may have reached the geeks @ Folvane HQ: the whole mail went to the "
                                       "mail server, but it never said whether it took it (")
                        + verdict.cause
                        + QStringLiteral("). If you do not hear from us, send them again."));
    // A refusal for now may pass later; one that stands, or a mail that
    // could not be put together here, is told as what it is, with no advice
    // that cannot help.
    else if (result.refusedByServer() || result.notTried())
        Answers::notice(QStringLiteral("Your settings were not sent: ") + result.problem()
                        + (result.refusedForNow() ? QStringLiteral(". Please try again later.") : QStringLiteral(".")));
    // A certificate this computer does not trust stays untrusted however
    // often the mail is sent: the cause is told, not a time to wait.
    else if (Net::isCertificateRefusal(result.transferResult))
        Answers::notice(QStringLiteral("Your settings were not sent: ") + result.problem() + QStringLiteral(" (")
                        + result.errorText.trimmed()
                        + QStringLiteral("), and sending them again cannot help until this computer trusts it."));
    else {
        QString cause = result.problem();
        if (!cause.isEmpty())
            cause[0] = cause.at(0).toUpper();
        Answers::notice(QStringLiteral("Sorry, we were unable to communicate with the mothership.  Please try again later. ")
                        + QLatin1Char('\n') + cause + QLatin1Char('.'));
    }
    m_sendButton->setEnabled(true);
    emit sendFinished(false);
}

void WindowSendSettings::ZSButtonPicture2_Action()
{
    close();
}

void WindowSendSettings::WQButtonRestoreDefaults_action()
{
    restoreDefaults();
}

void WindowSendSettings::restoreDefaults()
{
    Question question;
    question.kind = Question::Kind::YesNo;
    question.text = QStringLiteral("Double checking here... This will remove all your saved Styles and Zeel Settings.");
    question.alertIcon = true;
    if (!Answers::ask(question).accepted)
        return;
    store().restoreDefaults();
    close();
}

bool WindowSendSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_restoreLink) {
        switch (event->type()) {
        case QEvent::Enter:
            m_restoreLink->setUnderline(true);
            break;
        case QEvent::Leave:
            m_restoreLink->setUnderline(false);
            break;
        case QEvent::MouseButtonPress:
            return true; // so the release comes here too
        case QEvent::MouseButtonRelease:
            restoreDefaults();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
