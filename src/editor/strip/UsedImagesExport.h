#pragma once
// Copies the image files that an album's design uses into one folder named
// after the album followed by " Used Images", emptying that folder first.
#include <QString>
#include <QStringList>
#include <functional>

class FolvaneProject;
class Preferences;

namespace UsedImagesExport {
// The files the design uses, in album order: for each spread the images of
// its groups in stacking and item order, then its background image. Colour
// and text items name no file and are left out; repeats are kept.
QStringList usedFiles(const FolvaneProject& album);

struct Services {
    // Empties a folder of its files; 0 or the first error number.
    std::function<int(const QString& folder)> emptyFolder;
    // Opens a folder in the file manager.
    std::function<void(const QString& folder)> openFolder;
};

// The whole command: empties the export folder, copies, and reports through
// Answers, naming every file left out and why. Does nothing without an album.
void run(FolvaneProject* album, Preferences* prefs, const Services& services);
} // namespace UsedImagesExport
