#pragma once
// Stands in for the JPEG loader while a test runs: every file is "there"
// with a given pixel size, except the ones the test names as missing,
// unreadable, without colour profile or failing. Records every load.
#include "model/PictureSource.h"

#include <QHash>
#include <QSet>
#include <QSize>
#include <QStringList>

class SpreadLoaderFake {
public:
    SpreadLoaderFake();
    ~SpreadLoaderFake();
    SpreadLoaderFake(const SpreadLoaderFake&) = delete;
    SpreadLoaderFake& operator=(const SpreadLoaderFake&) = delete;

    // The file's pixel size ("Full"); "Medium" and "Small" scale its longer
    // side to 1280 and 320.
    void setFile(const QString& path, QSize size);
    QSet<QString> missing;     // "FILE MISSING" placeholder, nothing at "Full"
    QSet<QString> unreadable;  // nothing comes back
    QSet<QString> noProfile;   // no embedded profile
    QSet<QString> failing;     // the loader throws

    // "<path> <size> <profile> quiet|loud", in order, with " /N" for a
    // "Full" load allowed a reduction to 1/N (which the fake then gives).
    QStringList calls;

private:
    QHash<QString, QSize> m_sizes;
};
