#pragma once
// The run's PDF document: one page per JPEG file, each page exactly the
// picture's size at the album's resolution, the JPEG bytes embedded as they
// are (DCTDecode) and labelled with the JPEG's own ICC profile. Pages go to
// disk as they are added, so memory stays flat however long the album.
// The PDF library is used here only.
#include <QString>
#include <memory>

class PrintPdf {
public:
    PrintPdf();
    ~PrintPdf();
    PrintPdf(const PrintPdf&) = delete;
    PrintPdf& operator=(const PrintPdf&) = delete;

    // Binds the document to its file; false when the file cannot be created
    // (a folder or a link stands there, or a file that may not be written).
    // The pages go into a file of their own (WholeFile.h), which takes the
    // place of the file at `path` only once the document is complete and on
    // the disk, so a PDF that an earlier run made stays whole until then.
    bool create(const QString& path);
    // Why the last create() failed: the system's reason, or that a link
    // stands there; empty when it did not fail or no reason is known.
    QString createProblem() const { return m_createProblem; }
    bool isOpen() const;
    QString path() const { return m_path; }
    int pageCount() const { return m_pages; }

    // Page size in points: pixels ÷ dpi × 72, divided first, no rounding.
    static double pagePoints(int pixels, int dpi);

    // Appends one page showing the JPEG file; the file may be deleted once
    // this returns. Does nothing on a document without a file. Throws
    // IOException when the JPEG cannot be read or the page not written.
    void addJpegPage(const QString& jpegPath, int widthPixels, int heightPixels, int dpi);

    // Completes the file and puts it in place. Throws IOException when it
    // cannot be finished; the file at path() is then as it was.
    void close();
    // Drops an unfinished document with what it wrote; the file at path() is
    // as it was.
    void discard();

private:
    struct Document;
    std::unique_ptr<Document> m_doc;
    QString m_path;
    QString m_createProblem;
    int m_pages = 0;
};
