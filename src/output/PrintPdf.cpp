#include "output/PrintPdf.h"

#include "app/Exceptions.h"
#include "app/FileErrors.h"
#include "app/WholeFile.h"
#include "output/JpegHeader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <streambuf>
#include <podofo/podofo.h>

using namespace PoDoFo;

namespace {

// The stream the document writes into: the whole-file writer's device, so
// that a write the disk refuses (a full disk) is seen, which the library
// does not look for, with the system's reason.
//
// The library steps back over the last few bytes it wrote and writes them
// again (after each object's dictionary). Those bytes are still held here
// when it does, so the file itself only ever grows at its end: some card
// drivers (FAT through FUSE) put a write over bytes already written in the
// wrong place, and the PDF would be cut and garbled.
class DeviceBuffer : public std::streambuf {
public:
    explicit DeviceBuffer(QIODevice& device) : m_device(device) { setp(m_buffer, m_buffer + sizeof(m_buffer)); }
    // The system's error number of the first write refused; 0 while none was.
    int refused = 0;
    // Everything held goes to the file: the document is complete.
    bool finish() { return drain(0); }

protected:
    int_type overflow(int_type ch) override
    {
        if (!drain(kKeptTail))
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    // What was written so far reaches the file, but the last bytes, which
    // the library may still write again.
    int sync() override { return drain(kKeptTail) ? 0 : -1; }
    // Where the next byte goes, and moving there (the library asks for both
    // as it writes): within what is held, in memory; elsewhere, the file
    // moves (which the library has not been seen to ask for).
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override
    {
        if (!(which & std::ios_base::out))
            return pos_type(off_type(-1));
        markHigh();
        const qint64 here = m_filed + (pptr() - pbase());
        const qint64 end = m_filed + (m_high - pbase());
        const qint64 target = direction == std::ios_base::beg ? offset
                              : direction == std::ios_base::cur ? here + offset
                                                                : end + offset;
        if (target >= m_filed && target <= end) {
            setp(m_buffer, m_buffer + sizeof(m_buffer));
            pbump(int(target - m_filed));
            return pos_type(off_type(target));
        }
        if (target < 0 || !drain(0) || !m_device.seek(target))
            return pos_type(off_type(-1));
        m_filed = target;
        return pos_type(off_type(target));
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override
    {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }

private:
    // The bytes a step back may reach again; they stay in memory until more
    // follows them.
    static constexpr qint64 kKeptTail = 4096;

    void markHigh() { m_high = std::max(m_high, pptr()); }
    // Hands what is held to the file, keeping back the last `keep` bytes
    // while the next byte goes at the end (a step back being written over
    // is held whole until it is past).
    bool drain(qint64 keep)
    {
        markHigh();
        const qint64 held = m_high - pbase();
        if (pptr() != m_high && keep > 0)
            return true;
        const qint64 kept = std::min(keep, held);
        const qint64 out = held - kept;
        if (out > 0) {
            errno = 0;
            if (m_device.write(pbase(), out) != out) {
                if (refused == 0)
                    refused = errno != 0 ? errno : EIO;
                return false;
            }
            m_filed += out;
        }
        std::memmove(m_buffer, pbase() + out, size_t(kept));
        setp(m_buffer, m_buffer + sizeof(m_buffer));
        pbump(int(kept));
        m_high = pptr();
        return true;
    }

    QIODevice& m_device;
    char m_buffer[1 << 16];
    char* m_high = m_buffer; // the end of what is held
    qint64 m_filed = 0;      // the bytes handed to the file, where the buffer begins
};

} // namespace

// The document is written through a whole file (WholeFile.h): until it is
// complete and on the disk it has no name, or a temporary one recorded as
// the program's work, and the PDF an earlier run made stays whole under its
// name until then. Nothing is written through a link.
struct PrintPdf::Document {
    explicit Document(const QString& path) : file(path)
    {
        const QString reason = file.open();
        if (!reason.isEmpty())
            throw IOException(QStringLiteral("Cannot create ") + path, file.error(), reason);
        buffer = std::make_unique<DeviceBuffer>(file.device());
        stream = std::make_unique<std::ostream>(buffer.get());
        device = std::make_unique<PdfOutputDevice>(static_cast<const std::ostream*>(stream.get()));
        pdf = std::make_unique<PdfStreamedDocument>(device.get());
    }
    // True while everything handed to the file has reached it (with
    // `whole`, the bytes held back too: the document is complete).
    bool written(bool whole = false)
    {
        stream->flush();
        return static_cast<bool>(*stream) && (!whole || buffer->finish());
    }
    int refused() const { return buffer->refused; }
    WholeFile::Writer file;
    std::unique_ptr<DeviceBuffer> buffer;
    std::unique_ptr<std::ostream> stream;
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

bool PrintPdf::create(const QString& path)
{
    m_path = path;
    m_createProblem.clear();
    // A file already there must be one the finished document can replace
    // (not a folder or a link, not one the user may not write): that is
    // known now, not after every page has been made.
    try {
        m_doc = std::make_unique<Document>(path);
    } catch (const PdfError& error) {
        m_doc.reset();
        m_createProblem = QString::fromUtf8(PdfError::ErrorMessage(error.GetError()));
        return false;
    } catch (const IOException& error) {
        m_doc.reset();
        m_createProblem = error.systemReason();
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
        throw IOException(QStringLiteral("Cannot write the page of ") + jpegPath + QStringLiteral(" into ") + m_path,
                          m_doc->refused(), FileErrors::reason(m_doc->refused()));
    ++m_pages;
}

void PrintPdf::close()
{
    if (!m_doc)
        return;
    QString failure;
    int refused = 0;
    try {
        m_doc->pdf->Close();
        if (!m_doc->written(true)) {
            refused = m_doc->refused();
            failure = QStringLiteral("it could not be written whole");
        }
    } catch (const PdfError& error) {
        failure = QString::fromUtf8(PdfError::ErrorMessage(error.GetError()));
    }
    QString reason;
    if (failure.isEmpty()) {
        // On the disk first, then in the earlier file's place in one step:
        // there is always a whole PDF under the name, the old one or the new.
        reason = m_doc->file.commit();
        refused = m_doc->file.error();
        if (reason.isEmpty()) {
            m_doc.reset();
            return;
        }
        failure = QStringLiteral("it could not be put in place");
    }
    m_doc.reset(); // what was written goes with the writer
    throw IOException(QStringLiteral("Cannot finish the PDF ") + m_path + QStringLiteral(": ") + failure, refused,
                      reason.isEmpty() ? FileErrors::reason(refused) : reason);
}

void PrintPdf::discard()
{
    try {
        m_doc.reset(); // the writer that did not commit leaves nothing behind
    } catch (...) {
        // A document that cannot even be dropped cleanly is let go: its
        // pages never had the PDF's name.
    }
}
