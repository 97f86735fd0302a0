#pragma once
// An album the window lets go (closed, or replaced by another) is taken
// apart on a worker thread: a long album's objects and pictures take tens of
// milliseconds to free, which Close Project and the opening of the next
// album do not wait for. Its sockets live on the GUI thread and go there.
#include <memory>

class FolvaneProject;

namespace AlbumRelease {
void inTheBackground(std::shared_ptr<FolvaneProject> album);
} // namespace AlbumRelease
