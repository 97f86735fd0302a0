#pragma once
// Handing an image file to the photographer's own image editor, named by the
// preference "imageEditor": an executable is started with the file as its
// one argument; a desktop entry (".desktop") is launched through "gio launch"
// with the file. The program and the file always travel as separate
// arguments, never as one command text for a shell.
#include <QString>
#include <QStringList>
#include <optional>

namespace ExternalEditor {

struct Launch {
    QString program;
    QStringList arguments;
};

// How `editor` opens `file`; none when the editor is neither an executable
// file nor a desktop entry (a folder, a missing or a plain file).
std::optional<Launch> launchFor(const QString& editor, const QString& file);

// Opens `file` in `editor`, or with the file's default application when
// `editor` is empty. An editor that cannot be launched opens nothing.
void open(const QString& editor, const QString& file);

} // namespace ExternalEditor
