#pragma once
// Probes callers run before they read, write or clean up files. With
// showMessage true a failure is explained in one notice; false answers
// silently.
#include <QString>

class QFile;

namespace Globals {

// True when the file can be opened for reading (nothing is read).
bool isFileReadable(const QString& path, bool showMessage);

// True when a file can be created, written and deleted in the folder that
// holds `path` (the item itself need not exist). The probe is a hidden file
// "." + the item's name beside it; an existing file of that name is never
// touched.
bool isFileWritable(const QString& path, bool showMessage);

// Deletes a folder and everything in it, files of a folder before its
// subfolders; links are removed, never followed. Returns 0 or the first
// file-system error number (errno). With continueOnError false the first
// failure stops the run; with true as much as possible goes and folders that
// still hold something stay.
int DeleteEntireFolder(const QString& path, bool continueOnError);

// Opens `path` into `file` for reading only when it is a regular file (or a
// link to one). A pipe, a device or a socket is refused at once instead of
// blocking the caller until some writer appears; so is a folder. False when
// refused or not opened (the file stays closed); `problem`, when given, then
// says why ("it is not a regular file", or the system's reason).
bool openRegularFile(QFile& file, const QString& path, QString* problem = nullptr);

// Removes the temporary files that a save through StoreFileWrite leaves
// beside `file` when the program is killed before the save's rename: regular
// files of this user named exactly "." + the file's name + ".folvane-save-"
// and six letters or digits, last changed a minute ago or earlier (a save
// under way is never touched). Nothing else beside the file is looked at.
// Gives how many went.
int removeStaleSaveFiles(const QString& file);

} // namespace Globals
