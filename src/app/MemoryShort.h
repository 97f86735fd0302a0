#pragma once
// Photos whose pictures found no memory, told once for the whole of the work
// that met them: a drawing of a spread of thousands of photos that runs short
// names them in one message, not in a box for each. A command that cannot
// show its result whole (an undo of such a spread) gathers them to learn
// that it could not, and tells its own failure instead.
#include <QSet>
#include <QStringList>

namespace MemoryShort {

// The message for photos (their file names) whose pictures found no memory:
// for one, "<name> could not be drawn: there was not enough memory for its
// picture. Try closing any running programs."; for more, their count and the
// first names.
QString photosNotDrawnText(const QStringList& fileNames);

// A photo read on another thread (a strip import's, the crop panel's full
// picture, a relinked or background photo) whose picture found no memory:
// "<name> could not be loaded: there was not enough memory for its
// picture. Try closing any running programs."
QString photoNotLoadedText(const QString& fileName);

// A photo's picture found no memory: the innermost Gathering of this thread
// takes its name; without one it is told at once by itself, once for the
// photo (MessageSink::showOnce).
void photoNotDrawn(const QString& fileName);

// Takes the names of the photos not drawn on this thread while it lives.
class Gathering {
public:
    Gathering();
    // Hands what it was not told to tell to the Gathering around it, if any
    // (nothing is told here: a gathering ended by a failure is the
    // failure's to tell).
    ~Gathering();
    Gathering(const Gathering&) = delete;
    Gathering& operator=(const Gathering&) = delete;

    bool any() const { return !m_photos.isEmpty(); }
    const QStringList& photos() const { return m_photos; }
    // Tells the photos gathered so far: to the Gathering around this one
    // when there is one, else in one message that leaves out the photos
    // already told. Empties the list.
    void tell();
    // Forgets the photos gathered (their failure is told otherwise).
    void drop()
    {
        m_photos.clear();
        m_names.clear();
    }

private:
    friend void photoNotDrawn(const QString& fileName);
    void take(const QString& fileName);
    QStringList m_photos;
    QSet<QString> m_names;
    Gathering* m_outer;
};

// While one lives on this thread, a drawing that finds no memory throws
// std::bad_alloc on to its caller instead of telling it and giving no
// picture: a command whose result is to be shown (an undo, the opening of
// an album) is then undone whole rather than left shown in part.
class Thrown {
public:
    Thrown();
    ~Thrown();
    Thrown(const Thrown&) = delete;
    Thrown& operator=(const Thrown&) = delete;
    static bool active();

private:
    bool m_before;
};

} // namespace MemoryShort
