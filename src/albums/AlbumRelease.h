#pragma once
// An album let go (closed, or replaced by another in the window; the home
// screen's list filled again) is taken apart on a worker thread: a long
// album's objects and pictures take tens of milliseconds to free, which
// Close Project, the opening of the next album and the list do not wait
// for. Its sockets live on the GUI thread and go there.
#include <memory>

class FolvaneProject;

namespace AlbumRelease {
void inTheBackground(std::shared_ptr<FolvaneProject> album);
} // namespace AlbumRelease
