#pragma once
// The reading of a project file being opened. A long album takes seconds to
// read; the file is read on a thread of its own while the window goes on
// drawing itself and answering the desktop (its clicks and keys are not
// taken meanwhile, see BusyInput). Nothing of the read reaches the album on
// show: the caller decides once it is read. A quit or a close meanwhile
// abandons the read at once: the thread ends on its own, with nothing of
// the window in it (the settings it needs are handed to it as values when
// it starts), and what it read is dropped there.
#include "editor/pictures/PhotosGone.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class FolvaneProject;
class QEventLoop;

struct ProjectOpenRead {
    // The album read (also when the reading failed).
    std::shared_ptr<FolvaneProject> project;
    // The file was read whole as an album.
    bool read = false;
    // A quit or a close came first: nothing of the read is to be used, and
    // nothing is to be told.
    bool abandoned = false;
    // Why the file was not opened, as the one message to tell; empty when
    // it was read (or abandoned).
    QString failure;
    // What the reading of an album that was read had to say (spreads it
    // repaired, an older version), in the order it was said: for the caller
    // to tell on the GUI thread once it opens the album.
    QStringList told;
    // The album's photos whose files give no picture, found by the thread
    // that read the album (from their paths, in the order the album names
    // them): the window never waits for a look at each photo's file.
    QList<PhotosGone::FaultyPhoto> photosFaulty;
};

class ProjectOpening {
public:
    ProjectOpening() = default;
    ProjectOpening(const ProjectOpening&) = delete;
    ProjectOpening& operator=(const ProjectOpening&) = delete;

    // Reads the file as LoadProjectFromFile(path, false) would, looks at
    // the files of the photos of an album read (photosFaulty), and returns
    // once that is done, or at once when abandon() is called meanwhile or the
    // application's event loops end (a quit). Whatever the reading throws
    // becomes the failure; nothing is thrown here.
    ProjectOpenRead read(const QString& path);
    // From an event handled during read(): read() returns abandoned.
    void abandon();
    bool reading() const { return m_waiting != nullptr; }

    // Reads begun and not yet ended, abandoned ones included (a test waits
    // for its abandoned reads to end before it goes).
    static int readsUnderway();
    // What reads the file (a test's reader that waits or throws); an empty
    // function restores LoadProjectFromFile(path, false).
    using Reader = std::function<bool(FolvaneProject& album, const QString& path)>;
    static void installReader(Reader reader);

private:
    QEventLoop* m_waiting = nullptr;
    bool m_abandoned = false;
};

// ProjectOpening().read(path).
ProjectOpenRead readProjectForOpening(const QString& path);
