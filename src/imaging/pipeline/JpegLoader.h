#pragma once
// Loading a JPEG file as a picture at one of three sizes: "Small" (longer
// side 320), "Medium" (longer side 1280) or "Full" (stored resolution); the
// name is compared ignoring case and any other name acts as "Small". The
// picture is converted from its embedded profile, turned upright by its
// orientation tag, then scaled. Callable from any thread.
//
// A file that is missing, or that is there but gives no picture (damaged,
// cut off before its picture data, empty, not a JPEG file, a pipe, without
// permission to read it), answers "Small" and "Medium" with the missing-file
// placeholder ("FILE MISSING") naming the cause; at "Full" it gives nothing,
// and a run collecting warnings gets one line naming it. LoadResult::fault
// says which cause it is, by the one rule of PhotoFault.h.
// A file that decodes only in part (cut off, or its data breaks) gives its
// picture with the rest grey; a run collecting warnings gets the line of
// damagedText, and the strip's import names it once.
#include "app/PhotoFault.h"
#include "imaging/pipeline/JpegImporter.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace ModuleImage {

struct LoadOptions {
    // True for an output run: nothing is shown and every failure becomes one
    // line of LoadResult::warnings. False: failures are shown (a box on the
    // GUI thread, the job's warnings on a worker) and a missing file at
    // "Full" is offered for relocation.
    bool collectWarnings = false;
    // "sRGB" (any case) converts into sRGB; any other text into the working
    // profile ("SelectedProfile" for the group images of an output run).
    QString target = QStringLiteral("sRGB");
    // The "ColorProfile" value to use; read from the preferences when unset.
    std::optional<QString> colorProfile;
    // "Full" only: decode at 1/printReduction of the stored size (2, 4 or 8;
    // anything else decodes whole), for a print that needs no more pixels
    // (PrintDecodeScale). Colour conversion then works on the reduced pixels.
    int printReduction = 1;
    // "Full" only: an RGB picture with a usable embedded RGB profile is left
    // in that profile's colours (LoadResult::colourPending), for its frame
    // to be converted after it is cut and scaled (ColorConversion).
    bool colourAfterCut = false;
    // "Full" only: the print cuts the rows [printRowsFrom, printRowsTo) of
    // the upright photo at its stored size; rows far from them may be left
    // undecoded (0). Equal values: the whole picture is used.
    double printRowsFrom = 0;
    double printRowsTo = 0;
};

struct LoadResult {
    // The importer that read the file, holding the finished Picture; empty
    // when the load gave nothing.
    std::optional<JpegImporter> importer;
    // Lines for the editor's warnings list (only when collecting warnings).
    QStringList warnings;
    // Why nothing came back when no message was due (for a log), else empty.
    QString detail;
    // The picture still holds the colours of the importer's ProfileData.
    bool colourPending = false;
    // Nothing came back at "Full" because the file is missing or gives no
    // picture (the case "Small" and "Medium" answer with the placeholder).
    bool fileGivesNoPicture = false;
    // Why the file gives no picture (PhotoFault::None when it gave one, or
    // when the load failed for a reason that is not the file's).
    PhotoFault fault = PhotoFault::None;

    bool ok() const { return importer.has_value(); }
    QImage picture() const { return importer ? importer->Picture : QImage(); }
    // The placeholder of a missing file ("FILE MISSING").
    bool isPlaceholder() const { return importer && importer->WarningMessage == QLatin1String("FILE MISSING"); }
};

// "<name> is damaged: part of the picture is missing."
QString damagedText(const QString& file);
// "<name> cannot be read. It may be damaged or not a JPEG file."
QString unreadableText(const QString& file);

// What a "Full" load asks on the GUI thread for a file that is not there:
// the notice naming it, then the choice of the file in its place. The file
// chosen, empty when none was. For a caller that decodes on a worker the
// file the user points it at.
QString askToRelocate(const QString& path);

// Takes the result of a matching prefetched load when one was started
// (JpegPrefetch.h), otherwise loads now.
LoadResult loadJPEG(const QString& file, const QString& size, const LoadOptions& options);
// Always reads the file itself.
LoadResult loadJPEGNow(const QString& file, const QString& size, const LoadOptions& options);
LoadResult loadJPEG(const QString& file, const QString& size, bool collectWarnings,
                    const QString& target = QStringLiteral("sRGB"));

} // namespace ModuleImage
