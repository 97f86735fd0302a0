#pragma once
// Which album files on disk follow one another: each Save of this version
// writes a new file and renames it over the one the album was read from (or
// last written to), so the file a record was made from is, after a Save, a
// file the system knows by other numbers. The files one album file has been
// across such saves are one line, kept here by their hints
// (ProjectFileIdentity::hintOf, the forms that prove a file: its number and
// its time of making, or of its last change where the disk keeps no time of
// making). A file put in an album file's place by anything else (a backup
// put back, another copy moved there, a save of an earlier version or of
// another tool, a copy made with the file manager) is of no line but its
// own: nothing here proves it the file a record was made from.
//
// The photographer's word joins a file to a record's line (the question
// about whose a record is: "this file is that album"), which is kept as a
// save is.
//
// Kept in the records of unanswered work (kind "savedFiles"), apart from the
// settings; any thread may call. A line keeps its newest files, and the
// lines written to least lately go first once there are many.
#include <QString>

namespace SavedFileLine {

// A record of work is made from the file known by `hint`: the saves that
// write files in its place from now on are kept (nothing is, of a file no
// record names). Returns `hint`.
QString watch(const QString& hint);

// A save wrote the file known by `written` in place of the one known by
// `replaced`: kept when a record names `replaced` or a file of its line.
void saved(const QString& replaced, const QString& written);

// The photographer said the file known by `file` is the one known by
// `recorded`: from now on they are of one line.
void join(const QString& recorded, const QString& file);

// The two hints are one file's, or of files of one line.
bool sameLine(const QString& a, const QString& b);

// Forgets every line (tests).
void clear();

} // namespace SavedFileLine
