#include "mainwindow/WindowMain.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/AutosaveCopy.h"
#include "app/DebugLog.h"
#include "mainwindow/WindowMainHost.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "net/HttpCURLSMBS.h"
#include "prefs/Preferences.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>

WindowMain::WindowMain(WindowMainHost* host, QWidget* parent)
    : QMainWindow(parent)
    , m_host(host)
{
    setWindowTitle(QStringLiteral("Folvane"));
    resize(1280, 768);

    SocketCrashLog = new HttpCURLSMBS(this);
    SocketCrashLog->setObjectName(QStringLiteral("SocketCrashLog"));

    m_status = new QLabel(this);
    m_status->setAlignment(Qt::AlignCenter);
    setCentralWidget(m_status);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open…"), QKeySequence::Open, this, &WindowMain::openWithDialog);
    file->addAction(QStringLiteral("&Settings…"), QKeySequence::Preferences, this, &WindowMain::openSettingsWindow);
    file->addSeparator();
    file->addAction(QStringLiteral("&Quit"), QKeySequence::Quit, this, &QWidget::close);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("Send Settings to Support…"), this, [this] {
        if (m_sendSettingsOpener)
            m_sendSettingsOpener();
    });
    showProject();
}

WindowMain::~WindowMain() = default;

void WindowMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void WindowMain::Event_Open()
{
    DebugLog::ZSSaveDebugLog(QStringLiteral("WindowMain.open"));
    if (m_host)
        m_host->mainWindowOpened(this);
}

void WindowMain::closeEvent(QCloseEvent* event)
{
    if (Event_CancelClose())
        event->ignore();
    else
        event->accept();
}

bool WindowMain::Event_CancelClose()
{
    auto deleteCopy = [this] {
        if (m_host)
            m_host->deleteAutoSave(false);
    };
    if (!currentProject) {
        deleteCopy();
        return false;
    }
    if (forcePromptToSave)
        return PromptToSave();
    if (wasSavedNSynched) {
        deleteCopy();
        return false;
    }
    for (const auto& spread : currentProject->Spreads)
        if (spread && spread->History.size() > 1)
            return PromptToSave();
    deleteCopy();
    return false;
}

bool WindowMain::PromptToSave()
{
    Question q;
    q.kind = Question::Kind::Buttons;
    q.text = QStringLiteral("Would you like to save the current project : ")
        + (currentProject ? currentProject->Name : QString()) + QStringLiteral("?");
    q.explanation = QStringLiteral("If you don’t save, any unsaved changes will be lost. Not cool.");
    q.buttons = QStringList{QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")};
    const Answer a = Answers::ask(q);
    if (a.button == 0) {
        if (currentProject && currentProject->save(false, currentProject->autoSavedParentFilePath) && m_host)
            m_host->deleteAutoSave(false);
        return false;
    }
    if (a.button == 1) {
        if (m_host)
            m_host->deleteAutoSave(true);
        return false;
    }
    return true;
}

void WindowMain::OpenRecentProject(const QString& path)
{
    if (currentProject && !(m_host && m_host->isOpeningHandedOverProject()) && PromptToSave())
        return;
    const QString chosen = Globals::CheckForAutoSave(path, true);
    const QFileInfo info(chosen);
    if (!info.isFile())
        return;
    auto project = std::make_shared<FolvaneProject>();
    if (!project->LoadProjectFromFile(info.absoluteFilePath(), false)) {
        Answers::notice(QStringLiteral("There was an error opening that project. Can you please send that project to our support team?"));
        return;
    }
    project->onSaved = [this] { wasSavedNSynched = true; };
    currentProject = project;
    wasSavedNSynched = true;
    if (appContext().prefs)
        appContext().prefs->AddRecentProject(info.absoluteFilePath());
    showProject();
}

void WindowMain::openWithDialog()
{
    Question q;
    q.kind = Question::Kind::OpenFile;
    q.text = QStringLiteral("Open Project");
    q.filter = QStringLiteral("Folvane Project (*.Folvane *.folvane)");
    const Answer a = Answers::ask(q);
    if (a.accepted && !a.path.isEmpty())
        OpenRecentProject(a.path);
}

void WindowMain::openSettingsWindow()
{
    if (m_settingsOpener)
        m_settingsOpener(this);
}

void WindowMain::showProject()
{
    if (currentProject) {
        setWindowTitle(currentProject->Name + QStringLiteral(" — Folvane"));
        m_status->setText(currentProject->Name);
    } else {
        setWindowTitle(QStringLiteral("Folvane"));
        m_status->setText(QStringLiteral("Folvane\n\nOpen an album with File › Open…"));
    }
}
