#include "mainwindow/ProjectOpenRead.h"

#include "app/Answers.h"
#include "app/HandOff.h"
#include "model/FolvaneProject.h"

#include <QApplication>
#include <QEventLoop>
#include <QStringList>
#include <QThread>
#include <exception>

namespace {
struct Reading {
    ProjectOpenRead result;
    QStringList told;
    std::exception_ptr failure;
};
} // namespace

ProjectOpenRead readProjectForOpening(const QString& path)
{
    auto reading = std::make_shared<Reading>();
    reading->result.project = std::make_shared<FolvaneProject>();
    // The thread holds the reading (not this frame): it is done with it
    // before it says it has finished.
    QThread* thread = QThread::create([reading, path] {
        MessageSink::WarningCollector collected;
        try {
            reading->result.read = reading->result.project->LoadProjectFromFile(path, false);
        } catch (...) {
            reading->failure = std::current_exception();
        }
        reading->told = collected.warnings();
        HandOff::released(reading.get());
    });
    QEventLoop waiting;
    QObject::connect(thread, &QThread::finished, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    thread->start();
    // Paints, timers and the desktop's messages go on meanwhile; clicks and
    // keys wait for the album, so nothing is done to the album on show once
    // the user has said what becomes of it.
    if (!thread->isFinished())
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    HandOff::acquired(reading.get());
    delete thread;
    QApplication::restoreOverrideCursor();
    for (const QString& text : reading->told)
        MessageSink::show(text);
    if (reading->failure)
        std::rethrow_exception(reading->failure);
    return reading->result;
}
