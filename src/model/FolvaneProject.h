#pragma once
// The album document and its project file (an XML document with the
// document element "root", extension ".Folvane").
#include <QList>
#include <QString>
#include <cmath>
#include <functional>
#include <memory>

class Spread;
struct Supplier;
class SupplierAlbum;

class FolvaneProject {
public:
    // A new empty project named "New Project".
    FolvaneProject();
    // Reads the project document from `file`. When it is no XML document and
    // `quiet` is false the user is told "This does not appear to be an XML
    // file.  Error: <parser message>"; Spreads stays empty.
    FolvaneProject(const QString& file, bool quiet);
    ~FolvaneProject();

    QString Name;
    QList<std::shared_ptr<Spread>> Spreads;
    QString vqp; // absolute path of the project file; empty while never saved
    bool openedAsAutoSave = false;
    QString autoSavedParentFilePath;
    QString autoSavedPeriodicFilePath;
    std::shared_ptr<Supplier> currentSupplier;
    std::shared_ptr<SupplierAlbum> currentSupplierAlbum;
    // The album's link to its proofing album; empty when not uploaded.
    QString galvoAlbumId;

    // The spread's size in output pixels (pixels at the print resolution);
    // the getters answer the stored values rounded to whole pixels.
    double Width() const { return std::round(mWidth); }
    void setWidth(double value) { mWidth = value; }
    double Height() const { return std::round(mHeight); }
    void setHeight(double value) { mHeight = value; }
    double Trim = 0; // the bleed along every edge, output pixels
    double DPI = 0;  // output pixels per inch, written into rendered files

    // Called after every successful write (the main window marks the album
    // saved).
    std::function<void()> onSaved;

    // Saves the album to `vqp`, asking for a file when it has none (starting
    // beside `previousFile` for an album opened from its autosave copy).
    // Renaming the album after the file clears its proofing link unless the
    // new name is the old one followed by " autosave". Returns false when the
    // user cancelled or the file could not be written ("Save error: <n>" was
    // shown). `sync` (bring the proofing service up to date) has no effect
    // until the proofing service is part of the program.
    bool save(bool sync, const QString& previousFile);

    // Reads a project file into the album; names it after the file. False
    // when the file could not be read as a project document.
    bool LoadProjectFromFile(const QString& file, bool quiet);

private:
    QByteArray toXml() const;

    double mWidth = 0;
    double mHeight = 0;
};
