#pragma once
// The files the maker's tool leaves on the Desktop. Each is written through
// QSaveFile: a failed write leaves the earlier file whole.
#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace DesktopFiles {
inline const QString kStoreCopy = QStringLiteral("suppliersv1.txt");

// The Desktop folder (made when missing); empty when there is none.
QString folder();
// Its file of that name; empty when there is no Desktop.
QString path(const QString& name);
// Writes the file whole through `fill`; false (earlier file kept) when it
// could not be created, `fill` failed or the file could not be committed.
bool write(const QString& name, const std::function<bool(QIODevice&)>& fill);
// Copies the catalogue store's file to the Desktop copy; false when the
// store file cannot be read or the copy cannot be written.
bool copyStoreFile(const QString& storeFile);
} // namespace DesktopFiles
