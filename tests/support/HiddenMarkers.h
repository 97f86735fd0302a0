#pragma once
// A fill byte put before the first marker after a JPEG file's start: the
// JPEG decoder skips it, the metadata reader stops at it, so the file's EXIF
// block is read by the one and not by the other (a re-encoded copy is read
// whole by both).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

inline void hideMarkersFromTheMetadataReader(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.insert(2, '\xFF');
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
