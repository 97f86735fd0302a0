#pragma once
// Where the program keeps its secrets: the passwords and tokens among the
// settings ("secrets.txt") and the cipher key file ("cipher.key"). They stay
// in the program folder while that folder is private to the user (see
// ProgramFolder::whyNotPrivate). A program folder that is not (one the user
// made open, shared with a group, or a link to a shared place) keeps the
// mode its owner gave it, and the secrets go to "<data folder>/Folvane",
// which the program makes 0700 when it is missing. A folder found there is
// used while it is the user's own, closed to group and others and no link,
// whoever made it (a restore from a backup, a start killed as it made it);
// any other is not written in, and said why. Once secrets are kept there,
// every read of one looks there first, whatever the program folder becomes;
// what the program folder held is only read (copied), never moved, removed
// or re-permissioned.
#include <QString>

namespace SecretFolder {

struct Place {
    // Where secrets are written and read first; empty when there is no
    // safe place at all: they are then kept in memory only.
    QString folder;
    // The program folder is not the place (folder is the private one, or
    // empty).
    bool apart = false;
    // Why not, when apart: the program folder's fault, in a person's words.
    QString why;
    // Why the private folder cannot serve either, when folder is empty.
    QString problem;
};

// Decides the place by the folders as they are now, and makes the private
// folder when the secrets must go there and it is missing.
Place find();

// "<data folder>/Folvane"; empty when the system names no data folder.
QString privateFolderPath();

// What the photographer is told, once, of a place apart: where the secrets
// are kept and why; empty for the program folder, and for secrets kept
// apart while the program folder has become private since.
QString notice(const Place& place);

} // namespace SecretFolder
