#pragma once
// The album document's two one-off proofing requests, each on a client of its
// own whose reply is not read.
class FolvaneProject;
class QString;

namespace GalvoProjectRequests {
// FolvaneProject.cleanupGalvoSpreads: "galvodeletespread.php" with albumid,
// spreadnumber (the list as given), cleanup "true" and adminid; only for an
// album on the service, an accepted sign-in and a list that is not empty.
void cleanupSpreads(const FolvaneProject& album, const QString& spreadNumbers);
// FolvaneProject.GalvoUploadVQP: clears needsVQPuploaded; then, for a saved
// album on the service and an accepted sign-in, posts the project file read
// back as XML to "galvoaddVQPrevision.php" with adminid, albumid,
// projectname and vqp (Base64). A file that is not XML sends nothing.
void uploadRevision(FolvaneProject& album);
} // namespace GalvoProjectRequests
