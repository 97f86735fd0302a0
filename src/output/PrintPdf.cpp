#include "output/PrintPdf.h"

#include "app/Exceptions.h"
#include "app/FileErrors.h"
#include "app/WholeFile.h"
#include "output/JpegHeader.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <ostream>
#include <streambuf>
#include <podofo/podofo.h>

using namespace PoDoFo;

namespace {

// The stream the document writes into: the whole-file writer's device, so
// that a write the disk refuses (a full disk) is seen, which the library
// does not look for, with the system's reason.
class DeviceBuffer : public std::streambuf {
public:
    explicit DeviceBuffer(QIODevice& device) : m_device(device) { setp(m_buffer, m_buffer + sizeof(m_buffer)); }
    // The system's error number of the first write refused; 0 while none was.
    int refused = 0;

protected:
    int_type overflow(int_type ch) override
    {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override { return drain() ? 0 : -1; }
    // Where the next byte goes, and moving there (the library asks for both
    // as it writes its table of objects).
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override
    {
        if (!(which & std::ios_base::out) || !drain())
            return pos_type(off_type(-1));
        qint64 target = offset;
        if (direction == std::ios_base::cur)
            target += m_device.pos();
        else if (direction == std::ios_base::end)
            target += m_device.size();
        if (target != m_device.pos() && !m_device.seek(target))
            return pos_type(off_type(-1));
        return pos_type(off_type(m_device.pos()));
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override
    {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }

private:
    bool drain()
    {
        const qint64 pending = pptr() - pbase();
        if (pending > 0) {
            errno = 0;
            if (m_device.write(pbase(), pending) != pending) {
                if (refused == 0)
                    refused = errno != 0 ? errno : EIO;
                return false;
            }
        }
        setp(m_buffer, m_buffer + sizeof(m_buffer));
        return true;
    }

    QIODevice& m_device;
    char m_buffer[1 << 16];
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
    // True while everything handed to the file has reached it.
    bool written()
    {
        stream->flush();
        return static_cast<bool>(*stream);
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
        if (!m_doc->written()) {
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
