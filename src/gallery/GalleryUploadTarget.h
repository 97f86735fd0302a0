#pragma once
// Whether the selected row of the gallery tree is a place where the
// account's service takes photos, and if so where the upload run sends each
// spread. The row is known only by its first cell's tag: a folder's JSON
// object, a text (an upload address, a gallery id, an album's Uri, a
// ShootProof "album,event" pair) or nothing.
#include <QString>
#include <QVariant>

namespace GalleryUploadTarget {

struct Target {
    QString service;    // the account's service name as given
    QString text;       // what the service's upload is given
    bool event = false; // ShootProof: text is an event id, sent without album
};

struct Check {
    bool accepted = false;
    Target target;
    // Shown in the plain message box when not accepted; empty: say nothing.
    QString message;
    bool beep = false; // the system beep comes before the message
};

// The Upload button's check of the selected row's first-cell tag. Service
// names compare without regard to case; an unknown service accepts any row.
Check check(const QString& service, const QVariant& tag);

} // namespace GalleryUploadTarget
