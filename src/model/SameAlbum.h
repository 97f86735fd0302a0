#pragma once
// The album a piece of work began on, for work whose end comes later on the
// GUI thread (a decode, a service's reply, a question answered while the
// event loop turned): it is the album open then only when it is the very
// album object the work began on. Each album object the run makes has a
// number no other album of the run has had, so an album closed and another
// opened is never taken for it, wherever in memory the new one lies (the
// memory of an album let go is given to the next one made, so an address
// tells nothing). The same file opened again is another album, given
// nothing of the first one's work; a Save As keeps the album object, and the
// work it had under way.
#include <QtGlobal>

class FolvaneProject;

class SameAlbum {
public:
    // Of no album: no album is it.
    SameAlbum() = default;
    explicit SameAlbum(const FolvaneProject* album);

    // Whether `now` (the album open now) is the album this was taken of.
    bool is(const FolvaneProject* now) const;
    // `now` when it is that album; null otherwise.
    FolvaneProject* in(FolvaneProject* now) const { return is(now) ? now : nullptr; }
    const FolvaneProject* in(const FolvaneProject* now) const { return is(now) ? now : nullptr; }

    // The number of an album object being made, never given before in the
    // run. Any thread (albums are read beside the window).
    static quint64 numberForANewAlbum();

private:
    quint64 m_number = 0;
};
