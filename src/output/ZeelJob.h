#pragma once
// Everything a zeel run reads of the settings and the album, taken once on
// the GUI thread when the run starts so nothing changes under the worker.
#include "imaging/pipeline/Sharpening.h"

#include <QString>
#include <QStringList>
#include <optional>

class Preferences;

struct ZeelJob {
    QString storedMode;          // "zeelas"
    bool startRightEndLeft = false;
    bool useSameFolder = false;
    bool pdf = false;            // "zeelasFormat" is "pdf"
    bool entireAlbum = true;     // false: only the spread at currentOrder
    int currentOrder = -1;
    QString safeName;            // FolvaneProject.getSafeProjectName
    QString projectFile;         // empty while the album was never saved
    QString zeelFolder;          // the folder from the default output folder
    QString desktopZeelFolder;   // the fallback on the Desktop
    // The folders made for this run on its way (recorded as its work
    // files), outermost first: they go with the run while they stay empty.
    QStringList madeFolders;
    double dpi = 300;
    int width = 0;               // the album's spread width in pixels
    int height = 0;
    QString colorProfile;        // "ColorProfile" for the embedded profile
    // The output sharpening as stored when the run starts: settings saved
    // while it runs (a sharpening preview's OK) reach only later runs. A job
    // made without it sharpens with the installed sharpener.
    std::optional<Sharpening> sharpening;

    // Reads the output settings; the album values are filled by the caller.
    static ZeelJob fromPreferences(const Preferences& prefs);
    // Fills the album's values and the folders (on the GUI thread: the
    // default output folder is made here, as the preference store does).
    void setAlbum(const QString& albumName, const QString& projectFilePath, double albumDpi, int widthPixels,
                  int heightPixels, const Preferences& prefs);
};

namespace ZeelSafeName {
// The album name with \ / * ? " < > | : , replaced by "-": no path
// separator survives, so "<name> Zeeled!" stays inside its parent folder.
QString of(const QString& albumName);
} // namespace ZeelSafeName
