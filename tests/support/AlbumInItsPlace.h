#pragma once
// Closes an album and makes another in the very memory it took, as the
// allocator does when one album goes and the next is made: an address kept
// from before points at the new album then. The album's owner (a
// unique_ptr, say) goes on owning the new one.
#include "model/FolvaneProject.h"

#include <new>

inline FolvaneProject& anotherAlbumInItsPlace(FolvaneProject& album)
{
    FolvaneProject* const place = &album;
    place->~FolvaneProject();
    return *new (place) FolvaneProject();
}
