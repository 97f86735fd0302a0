#pragma once
// The names a zeel run gives its folder and files. One place for every
// naming rule so the run, the PDF step and the clean-up agree.
#include <QString>

namespace ZeelNaming {
// Marks a JPEG file that only exists until its page is in the PDF.
inline const QString pdfMarker = QStringLiteral("pdf#Zeel#");

// The output folder's name: the safe album name, untrimmed, + " Zeeled!".
QString folderName(const QString& safeName);
// The safe name with leading and trailing white space removed.
QString baseName(const QString& safeName);
// index + 1 with at least two digits: 01 … 99, 100.
QString spreadNumber(int index);
// "<base> <nn><marker>.jpg"; side is "", " Left" or " Right".
QString fileName(const QString& safeName, int index, const QString& side, bool pdf);
// The PDF's name: "<base>.pdf" for the whole album, otherwise the first
// JPEG's name without extension + ".pdf"; the first marker is removed.
QString pdfFileName(const QString& safeName, bool entireAlbum, const QString& firstJpegName);
bool hasPdfMarker(const QString& fileName);
} // namespace ZeelNaming
