#pragma once
// The texts an upload run shows: its status line while it starts, works and
// closes, and the report at its end.
#include "gallery/GalleryUploadRun.h"

#include <QString>
#include <QStringList>

namespace GalleryUploadReport {

QString starting(const QString& service);
// "Uploading 3 of 12 images  " and the suffix.
QString progress(qint64 current, qint64 total, const QString& suffix);
// The suffix for the share of the current spread's file sent; empty when
// none is known.
QString sentSuffix(int percent);
// The suffix while a spread waits to be sent again to a busy service.
QString pausingSuffix(const QString& service);
QString closing(const QString& service);
// "All good, N spreads uploaded to S" ("1 spread") when no line was collected, else
// "Some errors occurred:" and each line, in order, each ending a line.
QString report(const QStringList& errors, qint64 spreads, const QString& service);
// The report of a run as it ended, one message: the report above when
// every spread went up; else the lines collected, then why the run stopped
// (when it did: Cancel, the service out of reach, or the service's answer,
// told once), how many spreads went up and which did not, and, when the
// service's answer ended it, what to do next.
QString report(const QStringList& errors, const GalleryUploadRun::Ending& ending, const QString& service);
// "2 of 6 spreads went up to SmugMug" or "No spread went up to SmugMug",
// with ", 1 may have" for spreads sent whole whose answer was lost, for the
// status line of a run that did not get every spread up.
QString summary(const GalleryUploadRun::Ending& ending, const QString& service);
// Every spread of the run went up.
bool allUp(const GalleryUploadRun::Ending& ending);
// "5", "5 and 6", "2, 5 and 6", "4 to 9": spread numbers counted from 1,
// runs of three or more as a range.
QString spreadNumbers(const QList<int>& numbers);
// What the photographer is told of records of an album no album file held
// that went once that album had gone (GalleryUnansweredSpreads::
// forgetHeldByNoFile): for each, which spreads may be in which gallery.
// Empty for none.
QString forgotten(const QList<GalleryUnansweredSpreads::Forgotten>& records);

} // namespace GalleryUploadReport
