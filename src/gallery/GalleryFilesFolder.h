#pragma once
// The file-only export's folder "Gallery Files", free of any window: moving
// an exported spread into it with the system's reason when that fails, and
// the one message that ends a run.
#include <QString>
#include <QStringList>

namespace GalleryFilesFolder {

// Moves the exported file into the folder under its own name, replacing a
// file of that name (never a folder or a link) only once the new one is
// whole there. A move to another disk is a copy, and a copy cut short (a
// full disk) leaves the earlier file as it was and nothing half-written.
// Empty on success, else the report's line with the system's reason.
QString moveInto(const QString& file, const QString& folder, const QString& folderName);

// How the run ended, for its one message.
struct Ending {
    qint64 spreads = 0;
    QStringList errors;  // one line per spread not written
    QString service;     // the file-only service; empty for "Other ..."
    QString folder;      // where the files are
    bool folderOpened = true;
    QString page;        // the service's page; empty when it has none
    bool pageOpened = true;
};
// The run's text, the sentence about the service, the folder where the
// files are, and what could not be opened for the photographer.
QString endMessage(const Ending& ending);

} // namespace GalleryFilesFolder
