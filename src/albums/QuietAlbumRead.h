#pragma once
// An album read for the home screen's list: no message box, no change to
// the recent projects. It may run on a worker thread: what the reading
// would tell the user (the spreads whose layout it had to repair) is
// collected and handed back with the album, to be told on the GUI thread.
// What it needs of the settings (the frame styles the album's groups name)
// is handed to it, taken on the GUI thread when the work is started: it
// never reaches the preference store, which goes as the program ends.
#include "prefs/PreferenceValues.h"

#include <QString>
#include <QStringList>
#include <memory>

class FolvaneProject;

struct QuietAlbumRead {
    // Null when the reading itself failed (an exception); the row stays,
    // without an album behind it. A file that is no project gives an album
    // whose fields other than its file keep their defaults.
    std::shared_ptr<FolvaneProject> album;
    QStringList notices;
    // The file as the read found it (its size and last change): what a
    // read told of a file is told again only once the file has changed.
    QString fileStamp;
};

QuietAlbumRead readAlbumQuietly(const QString& path, const PreferenceValues& settings);
