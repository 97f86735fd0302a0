#include "support/Patience.h"
#include "SettingsUiFixture.h"

#include "support/FakeSmtpServer.h"
#include "support/RefusingPort.h"
#include "app/DebugLog.h"
#include "app/HandOff.h"
#include "app/TaskMemory.h"
#include "prefs/SupportMail.h"
#include "prefs/UnansweredRecords.h"
#include "prefs/ui/SettingsCommands.h"
#include "prefs/ui/WindowSendSettings.h"
#include "prefs/ui/WindowSettings.h"
#include "widgets/WQButton.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/controls/CCTextField.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <optional>

namespace {
// The decoded content of each MIME part after the headers, in order.
QList<QByteArray> decodedParts(const QByteArray& data)
{
    const qsizetype at = data.indexOf("boundary=\"");
    const QByteArray boundary = "--" + data.mid(at + 10, data.indexOf('"', at + 10) - at - 10);
    QList<QByteArray> parts;
    qsizetype pos = data.indexOf(boundary);
    while (pos >= 0) {
        const qsizetype next = data.indexOf(boundary, pos + boundary.size());
        if (next < 0)
            break;
        const QByteArray part = data.mid(pos + boundary.size(), next - pos - boundary.size());
        const qsizetype body = part.indexOf("\r\n\r\n");
        parts << QByteArray::fromBase64(part.mid(body + 4));
        pos = next;
    }
    return parts;
}

void setSetting(const char* key, const QString& value)
{
    qputenv(QByteArray("FOLVANE_SETTING_") + key, value.toUtf8());
}
} // namespace

class SendSettingsTest : public SettingsUiTest {
protected:
    void SetUp() override
    {
        SettingsUiTest::SetUp();
        setSetting("SUPPORTMAILSERVER", "127.0.0.1");
        setSetting("SUPPORTMAILUSER", "mailer@maker.test");
        setSetting("SUPPORTMAILPASSWORD", "mail-pass");
        setSetting("SUPPORTMAILADDRESS", "support@maker.test");
        setSetting("SUPPORTMAILCAFILE", TestCertificates::shared().caFile);
        prefs->setValue("safeGuidesUnits", "inches");
        prefs->setValue("gallerySmugMugpassword", "STORED-SECRET-1");
        prefs->setValue("gallerySmugMugat", "STORED-SECRET-2");
        prefs->save();
        DebugLog::setFile(home.path() + "/debuglogfile.txt");
        DebugLog::ZSSaveDebugLog("first line");
    }

    void TearDown() override
    {
        for (const char* key : {"SUPPORTMAILSERVER", "SUPPORTMAILPORT", "SUPPORTMAILUSER", "SUPPORTMAILPASSWORD",
                                "SUPPORTMAILADDRESS", "SUPPORTMAILCAFILE"})
            qunsetenv(QByteArray("FOLVANE_SETTING_") + key);
        DebugLog::setFile(QString());
        SettingsUiTest::TearDown();
    }

    // Presses Send and waits for the outcome.
    bool send(WindowSendSettings* window)
    {
        QSignalSpy finished(window, &WindowSendSettings::sendFinished);
        window->ZSButtonPicture1_Action();
        EXPECT_FALSE(window->ZSButtonPicture1()->isEnabled());
        if (!finished.wait(30000))
            return false;
        return finished.first().first().toBool();
    }
};

TEST_F(SendSettingsTest, AddressChecks)
{
    struct Case {
        QString typed;
        QString problem;
    };
    const QString enter = "Please enter your email address so we know who you are.";
    const QString bad = "That doesn't look like an email address";
    const Case cases[] = {
        {"", enter},
        {"SO WE KNOW WHO WE'RE TALKING TO", enter},
        {"someone@example", bad},
        {"someone.example", bad},
        {"a.b@", ""},
        {" me@example.com ", ""},
        {"me@example.com\r\nBcc: other@example.com", bad},
        {"me@example.com>", bad},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SupportMail::addressProblem(c.typed), c.problem) << c.typed.toStdString();

    // The window shows the message and sends nothing.
    WindowSendSettings window;
    window.CCTextField1()->setTextDefault("someone@example");
    window.ZSButtonPicture1_Action();
    EXPECT_EQ(answers.askedTexts(), QStringList{bad});
    EXPECT_TRUE(window.ZSButtonPicture1()->isEnabled());
}

TEST_F(SendSettingsTest, SendsRedactedSettingsOverTls)
{
    FakeSmtpServer server;
    setSetting("SUPPORTMAILPORT", QString::number(server.port()));
    QPointer<WindowSendSettings> window = new WindowSendSettings();
    window->show();
    window->CCTextField1()->setTextDefault("user@example.com");
    window->CCTextField2()->setTextDefault("different@example.com"); // not compared

    ASSERT_TRUE(send(window));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Email sent to the geeks @ Folvane HQ, they'll have a look and be in touch."});
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));

    const auto sessions = server.sessions(1);
    ASSERT_EQ(sessions.size(), 1);
    const auto& s = sessions.first();
    EXPECT_TRUE(s.tlsStarted);
    EXPECT_EQ(s.authPlain, QByteArray("\0mailer@maker.test\0mail-pass", 28));
    EXPECT_EQ(s.mailFrom, "<user@example.com>");
    EXPECT_EQ(s.recipients, QStringList{"<support@maker.test>"});
    EXPECT_TRUE(s.data.contains("Subject: Sending Settings from Folvane\r\n"));
    EXPECT_FALSE(s.data.contains("STORED-SECRET"));

    const QList<QByteArray> parts = decodedParts(s.data);
    ASSERT_EQ(parts.size(), 3); // body, preferences, debug log (no album open)
    const QString body = QString::fromUtf8(parts.at(0));
    EXPECT_TRUE(body.startsWith("Let us know how we can help...\r\n"));
    EXPECT_TRUE(body.contains("safeGuidesUnits = inches\r\n"));
    EXPECT_TRUE(body.contains("gallerySmugMugpassword = \r\n"));
    EXPECT_TRUE(body.endsWith(prefs->preferencesFile()));
    EXPECT_FALSE(body.contains("STORED-SECRET"));
    EXPECT_TRUE(parts.at(1).contains("<PreferenceItem>gallerySmugMugpassword<PreferenceValue>\r"));
    EXPECT_TRUE(parts.at(1).contains("<PreferenceItem>safeGuidesUnits<PreferenceValue>inches\r"));
    EXPECT_FALSE(parts.at(1).contains("STORED-SECRET"));
    EXPECT_TRUE(parts.at(2).contains("first line"));
    EXPECT_TRUE(s.data.contains("filename=\"debuglogfile.txt\""));
}

TEST_F(SendSettingsTest, ProjectFileIsAttachedAndMissingFilesLeftOut)
{
    projectFile = home.path() + "/Smith.folvane";
    QFile project(projectFile);
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write("<project/>");
    project.close();
    QFile::remove(prefs->preferencesFile());
    DebugLog::setFile(home.path() + "/no such log.txt");

    SupportMail::Contents contents;
    contents.sender = "user@example.com";
    contents.note = "note";
    contents.projectFile = projectFile;
    contents.debugLogFile = DebugLog::file();
    const MailMessage message = SupportMail::build(*prefs, contents);
    ASSERT_EQ(message.attachments.size(), 1);
    EXPECT_EQ(message.attachments.first().fileName, "Smith.folvane");
    EXPECT_EQ(message.attachments.first().content, "<project/>");
}

// A log of years of use goes as its newest lines, from a whole line on; a
// short one goes whole.
TEST_F(SendSettingsTest, ALongDebugLogSendsItsNewestLinesOnly)
{
    const QString log = home.path() + "/long log.txt";
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray line = QByteArray(99, 'x') + '\n';
    const qint64 lines = 2 * SupportMail::kNewestLogBytes / line.size();
    for (qint64 i = 0; i < lines; ++i)
        file.write(line);
    file.write("the newest line\n");
    file.close();
    SupportMail::Contents contents;
    contents.sender = "user@example.com";
    contents.debugLogFile = log;
    MailMessage message = SupportMail::build(*prefs, contents);
    ASSERT_EQ(message.attachments.size(), 2);
    const QByteArray sent = message.attachments.last().content;
    EXPECT_LE(sent.size(), SupportMail::kNewestLogBytes + 100);
    EXPECT_TRUE(sent.startsWith("[The older ")) << sent.left(80).toStdString();
    EXPECT_TRUE(sent.endsWith("the newest line\n"));
    const QByteArray afterNote = sent.mid(sent.indexOf('\n') + 1);
    EXPECT_TRUE(afterNote.startsWith(line)) << "from a whole line on";

    contents.debugLogFile = DebugLog::file();
    message = SupportMail::build(*prefs, contents);
    ASSERT_EQ(message.attachments.size(), 2);
    EXPECT_TRUE(message.attachments.last().content.endsWith("first line\n"));
    EXPECT_FALSE(message.attachments.last().content.startsWith("[The older "));
}

// An album's file of hundreds of megabytes goes as its first lines within
// the bound, and both the mail and the window say what was left out; the
// window sends it without reading the file whole.
TEST_F(SendSettingsTest, ALargeAlbumFileSendsItsFirstLinesAndSaysWhatWasLeftOut)
{
    FakeSmtpServer server;
    setSetting("SUPPORTMAILPORT", QString::number(server.port()));
    projectFile = home.path() + "/Huge.Folvane";
    {
        QFile project(projectFile);
        ASSERT_TRUE(project.open(QIODevice::WriteOnly));
        project.write("<FolvaneProject>\n");
        const QByteArray line = "<Spread/>" + QByteArray(90, ' ') + '\n';
        for (qint64 written = 0; written < SupportMail::kProjectHeadBytes + (1 << 20); written += line.size())
            project.write(line);
        // The rest is a hole: 300 MB that take no room on the disk.
        ASSERT_TRUE(project.resize(qint64(300) << 20));
    }
    QPointer<WindowSendSettings> window = new WindowSendSettings();
    window->show();
    window->CCTextField1()->setTextDefault("user@example.com");
    ASSERT_TRUE(send(window));
    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_EQ(answers.askedTexts().first(),
              "Email sent to the geeks @ Folvane HQ, they'll have a look and be in touch.\n\n"
              "Of the album's project file (300.0 MB) only its first 4.0 MB went.")
        << answers.askedTexts().first().toStdString();

    const auto sessions = server.sessions(1);
    ASSERT_EQ(sessions.size(), 1);
    const QList<QByteArray> parts = decodedParts(sessions.first().data);
    ASSERT_EQ(parts.size(), 4); // body, preferences, project, debug log
    EXPECT_TRUE(QString::fromUtf8(parts.at(0)).contains("only its first 4.0 MB went."));
    EXPECT_TRUE(parts.at(2).startsWith("<FolvaneProject>\n<Spread/>"));
    EXPECT_TRUE(parts.at(2).endsWith("<Spread/>" + QByteArray(90, ' ') + '\n')) << "up to a whole line";
    EXPECT_LE(parts.at(2).size(), SupportMail::kProjectHeadBytes);
    EXPECT_TRUE(sessions.first().data.contains("filename=\"Huge.Folvane\""));
}

// A mail server that refused was reached: the refusal is told, in its own
// words, never as a failure to communicate.
TEST_F(SendSettingsTest, FailedSendIsShownAndSendWorksAgain)
{
    struct Case { const char* name; FakeSmtpServer::Options options; QString told; };
    const Case cases[] = {
        // A refusal that stands is told without advice that cannot help; one
        // for now may pass later.
        {"recipient refused", {.rcptReply = "550 no such mailbox"},
         "Your settings were not sent: the mail server refused the mail (it said: 550 no such mailbox)."},
        {"sign-in refused", {.authReply = "535 authentication failed"},
         "Your settings were not sent: the mail server refused the sign-in (it said: 535 authentication failed)."},
        {"message refused", {.dataReply = "554 message rejected as spam"},
         "Your settings were not sent: the mail server refused the mail (it said: 554 message rejected as spam)."},
        {"refused for now", {.rcptReply = "451 greylisted, come back later"},
         "Your settings were not sent: the mail server refused the mail (it said: 451 greylisted, come back later). "
         "Please try again later."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        FakeSmtpServer server(c.options);
        setSetting("SUPPORTMAILPORT", QString::number(server.port()));
        WindowSendSettings window;
        window.show();
        window.CCTextField1()->setTextDefault("user@example.com");
        window.TextArea1()->setPlainText("It crashed");

        EXPECT_FALSE(send(&window));
        EXPECT_EQ(answers.askedTexts(), QStringList{c.told});
        EXPECT_TRUE(window.ZSButtonPicture1()->isEnabled());
        EXPECT_TRUE(window.isVisible());

        EXPECT_FALSE(send(&window));
        EXPECT_EQ(server.sessions(2).size(), 2); // one attempt per press
    }
}

// A send that finds no memory, in the mail, in its telling or in its call
// back to the window, still ends: the window hears it, once, in words that
// name memory, and its Send comes back; a mail that went is told sent.
TEST_F(SendSettingsTest, ASendThatFindsNoMemoryToTellItsEndStillEndsItsWindow)
{
    using Telling = TaskMemory::ShortForTests::Telling;
    struct Case {
        const char* name;
        std::optional<Telling> mailShort;
        bool callBackShort;
        bool sent;
        QString told;
    };
    const QString noMemory = "Your settings were not sent: there was not enough memory to send the mail.";
    const Case cases[] = {
        {"the mail finds no memory", Telling::HasMemory, false, false, noMemory},
        {"nor does its telling", Telling::ShortToo, false, false, noMemory},
        {"its call back to the window finds none", std::nullopt, true, true,
         "Email sent to the geeks @ Folvane HQ, they'll have a look and be in touch."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        FakeSmtpServer server;
        setSetting("SUPPORTMAILPORT", QString::number(server.port()));
        WindowSendSettings window;
        window.show();
        window.CCTextField1()->setTextDefault("user@example.com");
        std::optional<TaskMemory::ShortForTests> mailShort;
        if (c.mailShort)
            mailShort.emplace(*c.mailShort);
        std::optional<HandOff::QueueShortForTests> callBackShort;
        if (c.callBackShort)
            callBackShort.emplace();
        EXPECT_EQ(send(&window), c.sent);
        EXPECT_EQ(answers.askedTexts(), QStringList{c.told});
        if (c.sent)
            continue;
        EXPECT_TRUE(window.ZSButtonPicture1()->isEnabled());
        // Memory back, the photographer presses Send again: it sends.
        mailShort.reset();
        callBackShort.reset();
        answers.clear();
        EXPECT_TRUE(send(&window)) << "the second press did not send";
    }
}

// The mail server read the whole mail to its final dot and closed without
// its answer: the mail may be with support. That is what is told, never a
// failure to communicate, and every later send is asked for first, from
// another window and after a new start too, until one is told sent.
TEST_F(SendSettingsTest, AMailTheServerHadWholeWithoutAnsweringMayHaveGone)
{
    FakeSmtpServer server({.closeBeforeDataReply = true});
    setSetting("SUPPORTMAILPORT", QString::number(server.port()));
    const QString askFirst = "An earlier send may have reached the geeks @ Folvane HQ already: the mail server had the "
                             "whole mail and never said whether it took it. Send your settings again?";
    {
        auto first = std::make_unique<WindowSendSettings>();
        first->show();
        first->CCTextField1()->setTextDefault("user@example.com");
        EXPECT_FALSE(send(first.get()));
    }
    // A quit and a new start: the store is read anew.
    prefs = std::make_unique<Preferences>();
    appContext().prefs = prefs.get();
    // A window that sends closes and goes.
    QPointer<WindowSendSettings> window = new WindowSendSettings();
    window->show();
    window->CCTextField1()->setTextDefault("user@example.com");
    ASSERT_EQ(answers.askedTexts().size(), 1);
    const QString told = answers.askedTexts().first();
    EXPECT_TRUE(told.startsWith("Your settings may have reached the geeks @ Folvane HQ: the whole mail went to the mail "
                                "server, but it never said whether it took it ("))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith("). If you do not hear from us, send them again.")) << told.toStdString();
    EXPECT_FALSE(told.contains("mothership")) << told.toStdString();
    EXPECT_EQ(server.sessions(1).size(), 1);
    EXPECT_FALSE(server.sessions(1).first().data.isEmpty()) << "the server had the whole mail";

    // Send again from another window after a new start: asked first; Yes
    // sends, and the answer lost again leaves it a mail that may have gone.
    answers.clear();
    answers.pushYes();
    EXPECT_FALSE(send(window));
    EXPECT_EQ(answers.askedTexts().value(0), askFirst);
    EXPECT_EQ(server.sessions(2).size(), 2);

    // Asked again, No: nothing goes, and the No settles it.
    answers.clear();
    answers.pushNo();
    window->ZSButtonPicture1_Action();
    EXPECT_EQ(answers.askedTexts(), QStringList{askFirst});
    EXPECT_TRUE(window->ZSButtonPicture1()->isEnabled());
    EXPECT_EQ(SupportMail::unanswered(), SupportMail::Unanswered::None);

    // Every later send, in this window or another, goes unasked.
    FakeSmtpServer taking;
    setSetting("SUPPORTMAILPORT", QString::number(taking.port()));
    for (int round = 1; round <= 2; ++round) {
        QPointer<WindowSendSettings> later = new WindowSendSettings();
        later->show();
        later->CCTextField1()->setTextDefault("user@example.com");
        answers.clear();
        EXPECT_TRUE(send(later));
        EXPECT_EQ(answers.askedTexts(),
                  QStringList{"Email sent to the geeks @ Folvane HQ, they'll have a look and be in touch."});
        EXPECT_EQ(taking.sessions(round).size(), round);
    }
    EXPECT_EQ(server.sessions().size(), 2);
}

// The send is recorded before the mail goes: while the mail server has not
// answered, the record is on the disk, so a kill or a log-out then leaves
// it; the next start asks before it sends again, and says why it asks.
TEST_F(SendSettingsTest, ASendIsRecordedBeforeTheMailGoes)
{
    const auto recorded = [] {
        QFile file(UnansweredRecords::file());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object().value("supportMail")
                                              : QJsonValue();
    };
    {
        FakeSmtpServer server({.stallAfterGreeting = true});
        setSetting("SUPPORTMAILPORT", QString::number(server.port()));
        QPointer<WindowSendSettings> window = new WindowSendSettings();
        window->show();
        window->CCTextField1()->setTextDefault("user@example.com");
        window->ZSButtonPicture1_Action();
        EXPECT_EQ(recorded().toObject().value("state").toString(), "sending") << "on the disk before any answer";
        delete window.data();
    } // the server goes: the send ends without reaching it, and settles nothing it did not do
    ASSERT_TRUE(waitUntil([] { return !SupportMail::sendOut(); }, Patience::kMs));
    EXPECT_TRUE(recorded().isUndefined());

    // What a run that ended while its mail was out leaves behind.
    QFile file(UnansweredRecords::file());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"supportMail":{"state":"sending"}})");
    file.close();
    WindowSendSettings window;
    window.CCTextField1()->setTextDefault("user@example.com");
    answers.pushNo();
    window.ZSButtonPicture1_Action();
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"An earlier send may have reached the geeks @ Folvane HQ already: Folvane ended before the "
                          "mail server said whether it took it. Send your settings again?"});
    EXPECT_TRUE(window.ZSButtonPicture1()->isEnabled()) << "nothing sent";
}

// Without a mail server set nothing can go, now or later: that is said,
// nothing is recorded as on its way, and no later send asks about it.
TEST_F(SendSettingsTest, WithoutAMailServerNothingGoesAndThatIsWhatIsTold)
{
    setSetting("SUPPORTMAILSERVER", "");
    WindowSendSettings window;
    window.CCTextField1()->setTextDefault("user@example.com");
    window.ZSButtonPicture1_Action();
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Your settings cannot be sent from this copy of Folvane: no mail server is set for mail to "
                          "support (\"supportMailServer\" and \"supportMailPort\" in settings.conf)."});
    EXPECT_TRUE(window.ZSButtonPicture1()->isEnabled());
    EXPECT_EQ(SupportMail::unanswered(), SupportMail::Unanswered::None);
    EXPECT_FALSE(SupportMail::sendOut());
}

TEST_F(SendSettingsTest, UnreachableServerIsShown)
{
    const RefusingPort refusing; // nothing listens there
    setSetting("SUPPORTMAILPORT", QString::number(refusing.port()));
    WindowSendSettings window;
    window.CCTextField1()->setTextDefault("user@example.com");
    EXPECT_FALSE(send(&window));
    ASSERT_EQ(answers.asked().size(), 1);
    // Not reached: the mothership's line, with the cause in words.
    EXPECT_EQ(answers.askedTexts(), QStringList{"Sorry, we were unable to communicate with the mothership.  Please try "
                                                "again later. \nThe mail server could not be reached."});
    EXPECT_TRUE(window.ZSButtonPicture1()->isEnabled());
}

// A mail server whose certificate this computer does not trust: trying
// again cannot help, and the cause is what is told.
TEST_F(SendSettingsTest, ARefusedCertificateIsToldAsTheCause)
{
    FakeSmtpServer server;
    setSetting("SUPPORTMAILPORT", QString::number(server.port()));
    qunsetenv("FOLVANE_SETTING_SUPPORTMAILCAFILE"); // the test authority is trusted by nothing then
    WindowSendSettings window;
    window.CCTextField1()->setTextDefault("user@example.com");
    EXPECT_FALSE(send(&window));
    ASSERT_EQ(answers.askedTexts().size(), 1);
    const QString told = answers.askedTexts()[0];
    EXPECT_TRUE(told.startsWith("Your settings were not sent: the mail server's security certificate was refused ("))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith("), and sending them again cannot help until this computer trusts it."))
        << told.toStdString();
    EXPECT_FALSE(told.contains("try again later")) << told.toStdString();
    EXPECT_TRUE(window.ZSButtonPicture1()->isEnabled());
}

TEST_F(SendSettingsTest, RestoreDefaultsAfterConfirmation)
{
    // A mail that may have reached support: a record of work, no setting.
    SupportMail::Unanswered before = SupportMail::Unanswered::None;
    ASSERT_TRUE(SupportMail::sending(&before, nullptr));
    SupportMail::answered(SupportMail::Told::Lost, before);
    QPointer<WindowSendSettings> window = new WindowSendSettings();
    window->show();
    window->WQButtonRestoreDefaults_action(); // no answer: No
    EXPECT_EQ(prefs->getValue("safeGuidesUnits").toString(), "inches");
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.asked().first().kind, Question::Kind::YesNo);
    EXPECT_EQ(answers.askedTexts().first(),
              "Double checking here... This will remove all your saved Styles and Zeel Settings.");

    answers.pushYes();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(window->WQLabel4(), &press);
    QApplication::sendEvent(window->WQLabel4(), &release);
    EXPECT_EQ(prefs->getValue("safeGuidesUnits").toString(), "");
    EXPECT_FALSE(QFileInfo::exists(prefs->preferencesFile()));
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    // The records of unanswered work are no settings: they stay.
    prefs = std::make_unique<Preferences>();
    appContext().prefs = prefs.get();
    EXPECT_EQ(SupportMail::unanswered(), SupportMail::Unanswered::Lost);
}

TEST_F(SendSettingsTest, LayoutAtOpening)
{
    WindowSendSettings window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "Send your settings to Folvane!");
    EXPECT_EQ(window.size(), QSize(600, 436));
    EXPECT_EQ(window.TextArea1()->toPlainText(), "Let us know how we can help...");
    EXPECT_GT(window.WQButtonRestoreDefaults()->y(), window.height()); // out of view
    EXPECT_LT(window.WQLabel4()->geometry().bottom(), window.height());
    EXPECT_TRUE(waitUntil([&] {
        return window.CCTextField1()->TextField1()->hasFocus() || !window.TimerFocusPlease()->isActive();
    }));
}

TEST_F(SendSettingsTest, MenuCommandOpensANewWindowEachTime)
{
    const auto openWindows = [] {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            count += qobject_cast<WindowSendSettings*>(w) && w->isVisible() ? 1 : 0;
        return count;
    };
    SettingsCommands::sendSettingsToSupport();
    EXPECT_EQ(openWindows(), 0); // on the timer, not at once
    EXPECT_TRUE(waitUntil([&] { return openWindows() == 1; }));
    SettingsCommands::sendSettingsToSupport();
    EXPECT_TRUE(waitUntil([&] { return openWindows() == 2; }));
}

// Its window gives no place, so it opens over the main window, not in a
// corner of the screen.
TEST_F(SendSettingsTest, MenuCommandOpensTheWindowCentredOnTheMainWindow)
{
    QWidget main;
    main.resize(700, 520);
    main.show();
    // In the middle of the screen, so that the window fits where it is centred.
    main.move(main.screen()->availableGeometry().center() - QPoint(350, 260));
    QApplication::processEvents();
    settingsServices().mainWindow = [&main]() -> QWidget* { return &main; };
    SettingsCommands::sendSettingsToSupport();
    WindowSendSettings* opened = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<WindowSendSettings*>(w); s && s->isVisible())
                opened = s;
        return opened != nullptr;
    }));
    const QPoint middle = main.frameGeometry().center();
    const QRect frame = opened->frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - middle.x()), 3) << frame.x() << "," << frame.y();
    EXPECT_LE(std::abs(frame.center().y() - middle.y()), 3) << frame.x() << "," << frame.y();
    delete opened;
}
