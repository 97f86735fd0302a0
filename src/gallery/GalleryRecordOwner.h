#pragma once
// The question the gallery Upload asks, before anything goes, of a record of
// an earlier upload to the same gallery that may be this album's though
// Folvane cannot prove it (GalleryUnansweredSpreads::unproven): it names
// the file the upload was sent from, when, and which spreads it knows went
// up and which may have; and the photographer's answer, kept so the same
// file is not asked again (RecordOwnerAnswers).
#include "app/Answers.h"
#include "gallery/GalleryUnansweredSpreads.h"

#include <QString>

namespace GalleryRecordOwner {

// The question for `found`, for the album file `projectFile` and the
// service's name; its first button says the record is this album's (this
// file's), its second that it is not, its third is Cancel.
Question question(const GalleryUnansweredSpreads::Unproven& found, const QString& projectFile,
                  const QString& service);

// The photographer's answer (`isIt`: the first button). True when the album
// open is to take the identity the record was made for
// (FolvaneProject::becomesAlbum), after which the Upload looks its records
// up again.
bool answer(const GalleryUnansweredSpreads::Unproven& found, const QString& projectFile, bool isIt);

} // namespace GalleryRecordOwner
