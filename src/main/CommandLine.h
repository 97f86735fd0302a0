#pragma once
// The program's command line: project files to open, --help and --version.
// Read in two steps: before the application object exists (help and version
// need no display, and a start without one must end with a message, not an
// abort inside the windowing system), and after it has taken away its own
// options (-platform, -style …).
#include <QStringList>
#include <optional>

namespace CommandLine {

// Exit code of a wrong command line or a start without a display.
constexpr int kUsageError = 2;

// Answers --help and --version on standard output, and says on standard
// error that there is no display to start on. Gives the exit code when the
// program must end now, nothing when it may start.
std::optional<int> answerBeforeStart(int argc, char** argv);

// The project files named in the application's arguments (program name
// first), as absolute paths; nothing after an unknown option has been
// reported on standard error.
std::optional<QStringList> projectFiles(const QStringList& arguments);

} // namespace CommandLine
