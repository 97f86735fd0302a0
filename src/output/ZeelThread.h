#pragma once
// The output thread of a zeel run: owns the run's album copy and job, runs
// ZeelRun::processList and reports through its ZeelProgress only. It never
// touches a widget; loader messages meant for boxes are collected on the
// thread by a MessageSink::WarningCollector and become run warnings.
#include "model/OpenAlbum.h"
#include "prefs/WorkerSettings.h"
#include "output/ZeelJob.h"
#include "output/ZeelProgress.h"

#include <QThread>
#include <memory>

class ZeelAlbum;

class ZeelThread : public QThread {
    Q_OBJECT
public:
    explicit ZeelThread(QObject* parent = nullptr);
    ~ZeelThread() override;

    // Hands over the run's inputs; only while the thread is not running, on
    // the GUI thread: the open album's size and the settings are taken here
    // too, and the run's groups are placed on the one and drawn with the other.
    void prepare(ZeelJob job, std::unique_ptr<ZeelAlbum> album);

    ZeelProgress progress;
    // The mode the editor keeps once the run is over.
    QString modeAfterRun() const { return m_modeAfterRun; }

protected:
    void run() override;

private:
    ZeelJob m_job;
    std::unique_ptr<ZeelAlbum> m_album;
    std::optional<OpenAlbum::Size> m_openAlbum;
    PreferenceValues m_settings;
    QString m_modeAfterRun;
};
