#include "PdfFacts.h"

#include <QFile>
#include <podofo/podofo.h>

using namespace PoDoFo;

namespace {
QByteArray rawStream(PdfObject* object)
{
    char* buffer = nullptr;
    pdf_long length = 0;
    object->GetStream()->GetCopy(&buffer, &length);
    QByteArray bytes(buffer, static_cast<int>(length));
    podofo_free(buffer);
    return bytes;
}
QByteArray decodedStream(PdfObject* object)
{
    char* buffer = nullptr;
    pdf_long length = 0;
    object->GetStream()->GetFilteredCopy(&buffer, &length);
    QByteArray bytes(buffer, static_cast<int>(length));
    podofo_free(buffer);
    return bytes;
}
} // namespace

namespace PdfFacts {

QList<PdfPageFacts> read(const QString& path)
{
    PdfMemDocument document(QFile::encodeName(path).constData());
    QList<PdfPageFacts> pages;
    for (int i = 0; i < document.GetPageCount(); ++i) {
        PdfPage* page = document.GetPage(i);
        PdfPageFacts facts;
        const PdfRect box = page->GetMediaBox();
        facts.width = box.GetWidth();
        facts.height = box.GetHeight();
        PdfObject* resources = page->GetResources();
        PdfObject* xobjects = resources ? resources->MustGetIndirectKey(PdfName("XObject")) : nullptr;
        if (xobjects) {
            for (const auto& [name, value] : xobjects->GetDictionary().GetKeys()) {
                PdfObject* image = document.GetObjects().GetObject(value->GetReference());
                if (!image)
                    continue;
                PdfObject* filter = image->GetIndirectKey(PdfName::KeyFilter);
                if (filter && filter->IsName())
                    facts.filter = QString::fromStdString(filter->GetName().GetName());
                PdfObject* space = image->GetIndirectKey(PdfName("ColorSpace"));
                if (space && space->IsArray() && space->GetArray().GetSize() == 2) {
                    facts.colorSpace = QString::fromStdString(space->GetArray()[0].GetName().GetName());
                    PdfObject* icc = document.GetObjects().GetObject(space->GetArray()[1].GetReference());
                    if (icc)
                        facts.icc = decodedStream(icc);
                } else if (space && space->IsName()) {
                    facts.colorSpace = QString::fromStdString(space->GetName().GetName());
                }
                facts.imageBytes = rawStream(image);
            }
        }
        pages << facts;
    }
    return pages;
}

} // namespace PdfFacts
