#pragma once
// The reading of a project file being opened. A long album takes seconds to
// read; the file is read on a thread of its own while the window goes on
// drawing itself and answering the desktop (its clicks and keys wait until
// the album is there, under a busy cursor). What the reading tells the user
// (why the file was not opened, the spreads it had to repair) is told on the
// GUI thread once it is done, in the order it was said.
#include <QString>
#include <memory>

class FolvaneProject;

struct ProjectOpenRead {
    // The album read, also when the reading failed (its lastReadError says
    // why when the reader knows).
    std::shared_ptr<FolvaneProject> project;
    // LoadProjectFromFile's answer: false when the file is not a project.
    bool read = false;
};

// Reads the file as LoadProjectFromFile(path, false) would on the GUI
// thread and returns once it is read. A failure the reader throws is thrown
// here again, on the GUI thread.
ProjectOpenRead readProjectForOpening(const QString& path);
