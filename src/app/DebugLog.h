#pragma once
// The diagnostic file "debuglogfile.txt": one line per record,
// "<album name> , <yyyy-MM-dd HH:mm:ss> , <message>".
#include <QString>

#include <functional>

namespace DebugLog {
// Sets the log file (once, at start). Empty: nothing is written.
void setFile(const QString& path);
QString file();

// The open album's name for the records' first field. The reader reads the
// album where it lives and is called only on the thread that installed it
// (the GUI thread); a record written on any other thread takes the name last
// read there. An empty function: no album.
void installAlbumName(std::function<QString()> reader);
// Reads the name anew for the other threads (an album was opened, closed or
// renamed). Only on the reader's thread; elsewhere it does nothing.
void publishAlbumName();

// App.ZSSaveDebugLog: appends one record; never reports a failure.
void ZSSaveDebugLog(const QString& message);
// Tracing hooks that accept a message and do nothing (free to call).
inline void ZSDebugLog(const QString&) {}
inline void ZSDebugLogStaticInfo(int, const QString&) {}
} // namespace DebugLog
