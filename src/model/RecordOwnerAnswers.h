#pragma once
// What the photographer said of a record of work whose file Folvane could
// not prove (ProjectFileIdentity::whose): that the album file open then is
// the album the record was made for, or is not. The word stands for that
// file, and for the files this version's Save writes in its place
// (SavedFileLine): the same question is not asked again of the same file,
// and a file put there since is asked about anew.
//
// Kept in the records of unanswered work (kind "recordAnswers"), apart from
// the settings; any thread may call. The answers given least lately go
// first once there are many.
#include "model/ProjectFileIdentity.h"

#include <QString>

#include <optional>

namespace RecordOwnerAnswers {

// The photographer said the file known by `file` (ProjectFileIdentity::
// fileKey) is (`isIt`) or is not the album `record` was made for.
void said(const ProjectFileIdentity::Recorded& record, const QString& file, bool isIt);

// The photographer kept the copies an export made from `record` as they are
// (Export Used Images's "Keep Them As They Are"), saying nothing of whose
// album the file known by `file` is: the export asks no more of them, and
// the other work of that record is asked about as before.
void keptAsTheyAre(const ProjectFileIdentity::Recorded& record, const QString& file);

// What was said of `record` and that file (or a file of its line); none:
// nothing, or only that the copies were kept as they are. A word given of
// the record before the work sent since from that file renewed it stands
// for it still.
std::optional<bool> saidOf(const ProjectFileIdentity::Recorded& record, const QString& file);

// The latest answer of `record` and that file kept the export's copies as
// they are.
bool keptOf(const ProjectFileIdentity::Recorded& record, const QString& file);

// Forgets every answer (tests).
void clear();

} // namespace RecordOwnerAnswers
