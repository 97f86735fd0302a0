#pragma once
// A memory card for a test: a FAT32 image made at test time and mounted
// through FUSE (fusefat, no root rights; scripts/install-deps brings the
// tools). FAT keeps local times, read in the time zone of the process that
// mounts it: a card mounted again under another zone, as after travel or a
// change to summer time, shows every time moved by whole hours.
#include <QByteArray>
#include <QString>

class FatCard {
public:
    // Why this machine cannot mount one (no FUSE); empty when it can.
    static QString whyNot();
    // The tool missing to make or mount one; empty when none is.
    static QString missingTool();

    // Makes the image `bytes` large in `folder`, formatted, not mounted.
    FatCard(const QString& folder, qint64 bytes = qint64(64) << 20);
    ~FatCard();
    FatCard(const FatCard&) = delete;
    FatCard& operator=(const FatCard&) = delete;

    bool made() const { return m_made; }
    // Mounts it, its times read in `timeZone` (a TZ value); true once it is.
    // With `openToAll`, every file and folder on it shows the mode 0777 (a
    // data disk mounted for every user of the machine, umask=000).
    bool mount(const QByteArray& timeZone = "UTC", bool openToAll = false);
    // Mounts it read-only, as a card whose lock switch is set: every write
    // on it is refused with "Read-only file system".
    bool mountReadOnly();
    bool unmount();
    // Where its files are while it is mounted.
    QString path() const { return m_mountPoint; }
    // The image file.
    QString image() const { return m_image; }

    // Where the tool of that name is; empty when it is nowhere.
    static QString tool(const char* name);
    // A FUSE file system is mounted at `path`.
    static bool isFuseMount(const QString& path);

private:
    QString m_image;
    QString m_mountPoint;
    bool m_made = false;
    bool m_mounted = false;
};
