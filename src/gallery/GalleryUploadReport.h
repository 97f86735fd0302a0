#pragma once
// The texts an upload run shows: its status line while it starts, works and
// closes, and the report at its end.
#include <QString>
#include <QStringList>

namespace GalleryUploadReport {

QString starting(const QString& service);
// "Uploading 3 of 12 images  " and the suffix.
QString progress(qint64 current, qint64 total, const QString& suffix);
// The suffix for the share of the current spread's file sent; empty when
// none is known.
QString sentSuffix(int percent);
QString closing(const QString& service);
// "All good, N spreads uploaded to S" when no line was collected, else
// "Some errors occurred:" and each line, in order, each ending a line.
QString report(const QStringList& errors, qint64 spreads, const QString& service);

} // namespace GalleryUploadReport
