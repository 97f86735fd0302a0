#pragma once
// A settings file read as a whole (the preferences, the supplier catalogue,
// the blog tool's preferences): read only when it is a regular file holding
// UTF-8 text (anything else would be rewritten wrongly by the next save),
// and moved aside, never written over, when it is not.
#include <QString>

#include <optional>

namespace StoreFileRead {

struct Contents {
    std::optional<QString> text; // none when the file could not be read
    QString problem;             // why not, for the user
    // True when the file was read but its bytes are no UTF-8 text: the one
    // case where setting it aside saves the user's file from a rewrite.
    bool notText = false;
};

// The whole file: a pipe, a device or a folder is refused at once, and so is
// a file whose bytes are not valid UTF-8.
Contents read(const QString& path);

// Renames the file to "<name>-unreadable<ext>" in its folder, or
// "<name>-unreadable-2<ext>" and on when that is taken. Gives the new path,
// or empty text with the reason in `problem`.
QString setAside(const QString& path, QString* problem);

} // namespace StoreFileRead
