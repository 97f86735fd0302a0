#include "output/PrintPdf.h"

#include "app/Exceptions.h"
#include "app/FileErrors.h"
#include "output/JpegHeader.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <podofo/podofo.h>

using namespace PoDoFo;

// The document writes through a stream of our own, so that a write the
// disk refuses (a full disk) is seen: the library does not look.
struct PrintPdf::Document {
    explicit Document(const QString& path)
        : file(QFile::encodeName(path).constData(), std::ios::out | std::ios::binary | std::ios::trunc)
    {
        if (!file)
            throw IOException(QStringLiteral("Cannot create ") + path);
        device = std::make_unique<PdfOutputDevice>(static_cast<const std::ostream*>(&file));
        pdf = std::make_unique<PdfStreamedDocument>(device.get());
    }
    // True while everything handed to the file has reached it. Otherwise
    // the system's error number of the write it refused is kept: the
    // caller cleared errno before handing the file anything.
    bool written()
    {
        file.flush();
        if (!file && refused == 0)
            refused = errno;
        return static_cast<bool>(file);
    }
    int refused = 0;
    std::ofstream file;
    std::unique_ptr<PdfOutputDevice> device;
    std::unique_ptr<PdfStreamedDocument> pdf;
};

PrintPdf::PrintPdf()
{
    // The library's own diagnostics would go to the console.
    PdfError::EnableDebug(false);
    PdfError::EnableLogging(false);
}

PrintPdf::~PrintPdf()
{
    if (m_doc)
        discard();
}

bool PrintPdf::create(const QString& path, const QString& workPath)
{
    m_path = path;
    m_workPath = workPath.isEmpty() ? path + QStringLiteral(".part") : workPath;
    // A file already there must be one the finished document can replace
    // (not a folder, not one the user may not write): that is known now,
    // not after every page has been made. Opened to append, it is not changed.
    if (QFileInfo::exists(path)) {
        QFile existing(path);
        if (!QFileInfo(path).isFile() || !existing.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
    }
    try {
        m_doc = std::make_unique<Document>(m_workPath);
    } catch (const PdfError&) {
        m_doc.reset();
        return false;
    } catch (const IOException&) {
        m_doc.reset();
        return false;
    }
    return true;
}

bool PrintPdf::isOpen() const
{
    return m_doc != nullptr;
}

double PrintPdf::pagePoints(int pixels, int dpi)
{
    return static_cast<double>(pixels) / dpi * 72.0;
}

void PrintPdf::addJpegPage(const QString& jpegPath, int widthPixels, int heightPixels, int dpi)
{
    if (!m_doc)
        return;
    if (dpi <= 0)
        throw IOException(QStringLiteral("The album has no resolution for its PDF pages."));
    const JpegHeader header = JpegHeaders::read(jpegPath);
    const double pageWidth = pagePoints(widthPixels, dpi);
    const double pageHeight = pagePoints(heightPixels, dpi);
    errno = 0;
    try {
        PdfImage image(m_doc->pdf.get());
        if (!header.icc.isEmpty()) {
            PdfMemoryInputStream icc(header.icc.constData(), header.icc.size());
            image.SetImageICCProfile(&icc, header.components,
                                     header.components == 1 ? ePdfColorSpace_DeviceGray
                                     : header.components == 4 ? ePdfColorSpace_DeviceCMYK
                                                              : ePdfColorSpace_DeviceRGB);
        } else {
            image.SetImageColorSpace(header.components == 1 ? ePdfColorSpace_DeviceGray
                                     : header.components == 4 ? ePdfColorSpace_DeviceCMYK
                                                              : ePdfColorSpace_DeviceRGB);
        }
        image.GetObject()->GetDictionary().AddKey(PdfName::KeyFilter, PdfName("DCTDecode"));
        PdfFileInputStream jpeg(QFile::encodeName(jpegPath).constData());
        image.SetImageDataRaw(header.width, header.height, 8, &jpeg);

        PdfPage* page = m_doc->pdf->CreatePage(PdfRect(0, 0, pageWidth, pageHeight));
        PdfPainter painter;
        painter.SetPage(page);
        painter.DrawImage(0, 0, &image, pageWidth / header.width, pageHeight / header.height);
        painter.FinishPage();
    } catch (const PdfError& error) {
        throw IOException(QStringLiteral("Cannot add ") + jpegPath + QStringLiteral(" to the PDF: ")
                          + QString::fromUtf8(PdfError::ErrorMessage(error.GetError())));
    }
    if (!m_doc->written())
        throw IOException(QStringLiteral("Cannot write the page of ") + jpegPath + QStringLiteral(" into ") + m_path, 0,
                          FileErrors::reason(m_doc->refused));
    ++m_pages;
}

void PrintPdf::close()
{
    if (!m_doc)
        return;
    QString failure;
    try {
        m_doc->pdf->Close();
        m_doc->file.close();
        if (!m_doc->file)
            failure = QStringLiteral("it could not be written whole");
    } catch (const PdfError& error) {
        failure = QString::fromUtf8(PdfError::ErrorMessage(error.GetError()));
    }
    m_doc.reset();
    int refused = 0;
    if (failure.isEmpty()) {
        // rename() replaces the earlier file in one step: there is always a
        // whole PDF under the name, the old one or the new one.
        errno = 0;
        if (std::rename(QFile::encodeName(m_workPath).constData(), QFile::encodeName(m_path).constData()) == 0)
            return;
        refused = errno;
        failure = QStringLiteral("it could not be put in place");
    }
    QFile::remove(m_workPath);
    throw IOException(QStringLiteral("Cannot finish the PDF ") + m_path + QStringLiteral(": ") + failure, 0,
                      FileErrors::reason(refused));
}

void PrintPdf::discard()
{
    try {
        m_doc.reset();
    } catch (...) {
        // A document that cannot even be dropped cleanly is deleted below.
    }
    if (!m_workPath.isEmpty())
        QFile::remove(m_workPath);
}
