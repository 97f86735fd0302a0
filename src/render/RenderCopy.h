#pragma once
// Rendering off the GUI thread. An output run or a gallery export renders a
// copy of each spread taken on the GUI thread when the job starts, so
// nothing the editor shows or edits is written by the worker: the copy has
// its own groups, items, text boxes and group styles (a group's frame
// rendering writes into its style), and no pictures until the worker loads
// them. At print size a spread's full-size pictures are large, so the worker
// lets them go as soon as that spread is written.
#include "model/OpenAlbum.h"

#include <memory>

class FolvaneProject;
class Spread;

namespace RenderCopy {

// A copy of the spread for a worker's rendering. GUI thread only. The
// copy's crops are on the 1280 basis, whatever picture the editor's items
// hold (a strip thumbnail, "Small", "Medium" or none): the worker's "Full"
// pictures then take the crop the editor shows. Reading the basis may make a
// source item remember its file's size; nothing else of it changes.
std::shared_ptr<Spread> takeRenderCopy(Spread& source);

// Drops every picture the spread holds for rendering: its working picture,
// thumbnail and text pictures, each group's frame picture and picture
// cache, and every item's and the background's loaded pictures. Meant for a
// worker's copy once its rendering has been written.
void releasePictures(Spread& spread);

// The album's size as its groups are placed on it, for a worker's StandIn:
// read where the album may be read (on the GUI thread, or from a frame the
// copy owns).
OpenAlbum::Size albumSize(const FolvaneProject& album);

// A frame of the album's size (width, height, trim and resolution) for
// copies to render against instead of the album: a worker then reads
// nothing of the live album, which may be edited, closed or freed
// meanwhile. GUI thread only.
std::shared_ptr<FolvaneProject> albumFrame(const FolvaneProject& album);

} // namespace RenderCopy
