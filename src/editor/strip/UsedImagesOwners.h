#pragma once
// Before Export Used Images copies anything: the copies earlier exports
// recorded in the folder whose album file Folvane cannot prove this one
// (ProjectFileIdentity::whose), though they may be this album's, and the
// question that lets the photographer say whose they are. Unasked, or kept
// as another's, they are neither replaced nor removed, and the report names
// them; said to be this album's, they are brought up to date with its
// design like its own.
//
// Asked of copies recorded from this album's own path (its file changed
// outside this version's Save, or another file put in its place) and of
// copies recorded from the file this one is proven to be, moved here, while
// the file at their path holds the album too. Copies recorded from another
// path this file is not proven to have been are another file's: no answer
// makes them this album's, and the report names them.
#include "editor/strip/UsedImagesExport.h"
#include "model/ProjectFileIdentity.h"

#include "app/Answers.h"

#include <QDateTime>
#include <QList>

class FolvaneProject;

namespace UsedImagesOwners {

// Copies of one record's making whose file is not proven this album's.
struct Unproven {
    ProjectFileIdentity::Recorded record;
    ProjectFileIdentity::Whose whose = ProjectFileIdentity::Whose::OtherAlbumHere;
    qsizetype copies = 0;   // of them, the ones the folder still holds
    QDateTime lastMade;     // the latest of them was made then (not known: invalid)
};

// Any thread: reads the record and the album files it names. Copies of
// another album recorded from this path that the photographer said are this
// file's come too (whose ThisFile): the album takes their identity again,
// unasked (takeAgain), as its file does not hold it until a save.
QList<Unproven> lookUp(const UsedImagesExport::Plan& plan);

// The album takes again the identity the photographer said its file is.
void takeAgain(FolvaneProject& album, const Unproven& found);

// The question to ask of `found`, for the album exported as `plan`; its
// first button says they are this album's (this file's), its second that
// they are not, and its third is Cancel.
Question question(const UsedImagesExport::Plan& plan, const Unproven& found);

// The photographer's answer: `isIt` true, the copies are this album's (the
// album takes the identity they were exported for); false, they are the
// other file's (of two files both there) or kept as they are (which says
// nothing of whose album this file is, so a gallery upload of the record
// still asks). Kept, so the same file is not asked again.
void answer(FolvaneProject& album, const Unproven& found, bool isIt);

} // namespace UsedImagesOwners
