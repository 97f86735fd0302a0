#pragma once
// What one read of ImageMetaData keeps while it walks a file.
#include "metadata/ImageMetaData.h"

#include <QElapsedTimer>

struct ImageMetaData::ReadState {
    // Bytes after the length field of the last segment whose length was read.
    double segmentLength = 0;
    bool xmpFailed = false;
    // ICC profile chunks by sequence number, joined once all are in.
    QMap<int, QByteArray> iccChunks;
    int iccCount = 0;
    QString iccMarker;
    // Absolute positions of the directories read (a pointer cycle ends there).
    QSet<qint64> visitedDirectories;
    // Directories and resource blocks being read, one inside the other.
    int nesting = 0;
    // Bytes the directory reader may still take as entries and values.
    qint64 budget = 0;
    // Why the first stop of the directory reader came, in words.
    QString directoryStop;
};
