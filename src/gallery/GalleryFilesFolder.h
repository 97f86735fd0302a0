#pragma once
// The file-only export's folder "Gallery Files", free of any window: moving
// an exported spread into it with the system's reason when that fails, and
// the one message that ends a run.
#include <QString>
#include <QList>
#include <QStringList>

namespace GalleryFilesFolder {

// Moves the exported file into the folder under its own name, replacing a
// file of that name (never a folder or a link) only once the new one is
// whole there. A move to another disk is a copy, and a copy cut short (a
// full disk) leaves the earlier file as it was and nothing half-written.
// Empty on success, else the report's line with the system's reason, which
// `reason` receives when given.
QString moveInto(const QString& file, const QString& folder, const QString& folderName, QString* reason = nullptr);

// How the run ended, for its one message.
struct Ending {
    qint64 spreads = 0;
    // How many of the spreads' files this run put into the folder; -1 when
    // not counted (every spread without an error line counts).
    qint64 made = -1;
    QStringList errors;  // one line per spread not written
    // What stopped the run before its last spread (a full disk), told once,
    // and at which spread (from 0); empty when nothing did.
    QString stoppedBy;
    int stoppedAt = -1;
    // Spreads (from 1) this run did not make whose file of an earlier export
    // is still in the folder.
    QList<int> earlier;
    QString service;     // the file-only service; empty for "Other ..."
    QString folder;      // where the files are
    bool folderOpened = true;
    QString page;        // the service's page; empty when it has none
    bool pageOpened = true;
};
// True when the run made no file: its folder and page are not opened.
bool madeNothing(const Ending& ending);
// The run's text, the sentence about the service, the folder where the
// files are (or, when this run made none, that it holds only the earlier
// export's), and what could not be opened for the photographer.
QString endMessage(const Ending& ending);

} // namespace GalleryFilesFolder
