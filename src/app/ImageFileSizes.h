#pragma once
// The pixel sizes of image files as their headers gave them, learned by every
// read of a header (a thumbnail or a picture decoded on a worker thread
// included), so that asking again, for instance while a project is saved on
// the GUI thread, needs no file access beyond a look at the file's state. A
// read that gave no size is remembered too, with its cause, so a damaged
// photo is not read again at every question about its shape. What a read
// gave holds while the file stays as it was read (its size, times, inode and
// device); a file written, replaced, moved over or given other permissions
// is read anew. Safe to call from any thread.
#include <QSize>
#include <QString>
#include <optional>

// The frame a file stores and whether its orientation tag turns it on its
// side (the tags 5 to 8): the stored size is what the crop basis of project
// files and undo states is measured on, the upright size is the shape of
// every picture loaded from the file.
struct ImageFrame {
    // The most pixels a photo's file may claim in its frame for the program
    // to open it at all (16384 x 16384): a file of a few hundred bytes may
    // claim 65500 x 65500, which even a quarter of is a gigabyte. No frame
    // of a photo the program opens is larger.
    static constexpr qint64 kMostClaimedPixels = qint64(1) << 28;
    static bool claimable(qint64 width, qint64 height)
    {
        return width >= 1 && height >= 1 && width <= kMostClaimedPixels / height;
    }

    QSize stored;
    bool sideways = false;
    // The file has an EXIF block from which its orientation cannot be read:
    // whether it stands on its side is not known (sideways is false then).
    bool orientationUnreadable = false;

    QSize upright() const { return sideways ? stored.transposed() : stored; }
    bool isValid() const { return stored.isValid() && !stored.isEmpty(); }
    bool operator==(const ImageFrame& other) const = default;
};

// One state of a file as the system tells it without opening it. Two reads
// of the same state read the same bytes.
struct FileState {
    bool present = false; // false: nothing at the path (a dangling link included)
    bool regular = false; // a regular file (after links), not a folder, a pipe or a device
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0; // the inode's change: permissions, links, renames
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const FileState& other) const = default;
};

// Why a header read gave no frame.
enum class FrameFailure {
    None,       // it gave one
    Missing,    // nothing at the path
    Unreadable, // there, but not a regular file that can be opened and read
    NoFrame,    // read, but no header of a picture came of it
};

// What one header read of a file gave: its frame, or why there is none.
struct FrameRead {
    ImageFrame frame;
    FrameFailure failure = FrameFailure::None;
    bool operator==(const FrameRead& other) const = default;
};

namespace ImageFileSizes {

// The state of the file at path now (follows links).
FileState stateOf(const QString& path);
// The state of an open file, by its descriptor.
FileState stateOfOpen(int descriptor);

// While one lives on a thread, the looks of that thread that judge a file by
// its state (readAsItIs, stateThisStep) take the state the first of them found
// for the same path, and readAsItIs what it gave then: one step that looks at each of thousands of files
// several times (an undo's restored photos, then its drawing's looks for
// photos gone or saved over) asks the system once a file. A file that changes
// meanwhile is found at the next step's look. Scopes may nest; the outermost
// one's looks hold. Whether a file changed while it was read is always
// looked at afresh once the read is over.
class OneLookAFile {
public:
    OneLookAFile();
    ~OneLookAFile();
    OneLookAFile(const OneLookAFile&) = delete;
    OneLookAFile& operator=(const OneLookAFile&) = delete;

private:
    bool m_outermost = false;
};

// The state of the file at path as the step under way first found it (see
// OneLookAFile); outside of one, its state now.
FileState stateThisStep(const QString& path);
// How many times the calling thread has asked the system for a file's state
// (stateOf): what a step costs the thread in looks at files.
quint64 looksOnThisThread();

// Records what a read of the file at path, made while it was in `state`,
// gave. A valid frame is also kept as the last frame learned of the path.
void remember(const QString& path, const FileState& state, const FrameRead& read);
// Records the frame of the file at path as it is now; an empty or invalid
// frame is not recorded.
void remember(const QString& path, const ImageFrame& frame);
// What the last read recorded for the file at path gave, when the file is
// still in the state that read was made in; nothing when it was never read
// or has changed since.
std::optional<FrameRead> readAsItIs(const QString& path);
// The frame last learned of the file at path, if any, unless the file has
// been saved over since (another size or time of its last write): a photo
// read and then removed, or made unreadable, keeps its shape.
std::optional<ImageFrame> known(const QString& path);

} // namespace ImageFileSizes
