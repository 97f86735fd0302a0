#pragma once
// The diagnostic file "debuglogfile.txt": one line per record,
// "<album name> , <yyyy-MM-dd HH:mm:ss> , <message>".
#include <QString>

namespace DebugLog {
// Sets the log file (once, at start). Empty: nothing is written.
void setFile(const QString& path);
QString file();

// App.ZSSaveDebugLog: appends one record; never reports a failure.
void ZSSaveDebugLog(const QString& message);
// Tracing hooks that accept a message and do nothing (free to call).
inline void ZSDebugLog(const QString&) {}
inline void ZSDebugLogStaticInfo(int, const QString&) {}
} // namespace DebugLog
