#pragma once
// A folder opened once, without following a link at its last step, and
// every later look, read, removal and rename done by name within what was
// opened. A folder swapped for a link after it was opened (to the photos'
// own folder, to a person's other folder) is then never reached: what the
// program checked is what it removes or replaces, and a name that holds
// another file by then is refused rather than removed.
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

struct stat;

class HeldFolder {
public:
    // A regular file as the system knows it.
    struct Node {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        bool operator==(const Node&) const = default;
        static std::optional<Node> of(const struct stat& st); // nothing unless a regular file
    };
    // A regular file as it stood: which file it is, and its last change of
    // status, which every write, rename, new link and change of permissions
    // or owner moves. A file whose stamp is still the one taken when the
    // program made it is that very file, untouched since; the same bytes
    // under the same name in another file (the folder mounted over, a link
    // to another file) are not.
    struct Stamp {
        Node node;
        qint64 changedSeconds = 0;
        qint64 changedNanoseconds = 0;
        bool operator==(const Stamp&) const = default;
        static std::optional<Stamp> of(const struct stat& st); // nothing unless a regular file
    };

    // What a link where the folder is does: refused, or followed once at
    // the opening (then every later step is within the folder it led to,
    // whatever the path leads to later).
    enum class Link { Refused, Followed };
    // Opens `path` as a folder; anything else there is refused.
    explicit HeldFolder(const QString& path, Link link = Link::Refused);
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // The system's error number when it did not open, else 0.
    int openError() const { return m_openError; }
    int fd() const { return m_fd; }
    QString path() const { return m_path; }

    // What stands under `name` in the folder, a link not followed; false
    // with errno set when nothing could be told.
    bool look(const QString& name, struct stat& st) const;
    // The regular file under `name`, if one is.
    std::optional<Node> regularFile(const QString& name) const;
    // A descriptor to read the file under `name` (a link is refused, a pipe
    // is not waited on); -1 with errno set.
    int openToRead(const QString& name) const;
    // Removes `name` only while it is still the regular file `node`: 0, or
    // the error number (ESTALE: something else stands under the name now).
    int removeIfStill(const QString& name, const Node& node) const;
    // The same, only while it is still the file of `stamp`, unchanged.
    int removeIfStill(const QString& name, const Stamp& stamp) const;
    // Removes `name` only while what stands there is what `stillTheOne`
    // proves (given what a look at it found, a link not followed): 0, or
    // the error number (ESTALE: not proven).
    int removeIf(const QString& name, const std::function<bool(const struct stat&)>& stillTheOne) const;

private:
    QString m_path;
    int m_fd = -1;
    int m_openError = 0;
};
