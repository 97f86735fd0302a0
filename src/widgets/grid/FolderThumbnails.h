#pragma once
// Thumbnails of the image files of a folder: decoding (JPEG at one eighth
// or at full size, or any format the picture reader knows), the CMYK test,
// and a prefetcher that decodes the next files on worker threads while the
// grid places cells in order on the GUI thread. Only QImage is touched off
// the GUI thread.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <exception>
#include <future>
#include <vector>

enum class FolderDecoding {
    ScaledJpeg, // the JPEG decoder at one eighth of the width and height
    FullJpeg,   // the JPEG decoder at full size
    AnyFormat,  // the general picture reader, no CMYK test
};

struct FolderThumbnail {
    QImage thumbnail;  // longer side 200 pixels; null when no picture was made
    bool cmyk = false; // a CMYK JPEG: refused, no thumbnail
};

// The longer side of every folder thumbnail, whatever the cell size.
constexpr int kFolderThumbnailSize = 200;

// True when the file is a JPEG whose frame has four colour components
// (CMYK or YCCK).
bool jpegIsCmyk(const QString& path);

// Decodes one file; never touches a widget, so it may run on any thread.
FolderThumbnail decodeFolderThumbnail(const QString& path, FolderDecoding decoding);

class FolderThumbnailPrefetcher {
public:
    FolderThumbnailPrefetcher(QStringList paths, FolderDecoding decoding);
    ~FolderThumbnailPrefetcher();
    FolderThumbnailPrefetcher(const FolderThumbnailPrefetcher&) = delete;
    FolderThumbnailPrefetcher& operator=(const FolderThumbnailPrefetcher&) = delete;

    // The thumbnail of paths[index]; waits for it. A failure of the decoding
    // is thrown here, on the caller's thread.
    FolderThumbnail take(int index);

private:
    void submitUpTo(int index);

    QStringList m_paths;
    FolderDecoding m_decoding;
    std::vector<std::future<FolderThumbnail>> m_results;
    int m_submitted = 0;
    int m_window;
    QThreadPool m_pool;
};
