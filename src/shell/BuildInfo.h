#pragma once
// The running program's version and build date.
#include <QString>

namespace BuildInfo {
int majorVersion();
int minorVersion();
int fixVersion();
QString longVersion();  // "2.1.4"
QString buildDate();    // the build's date and time in SQL form
}
