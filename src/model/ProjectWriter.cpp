// The project file's XML document, built from the album in memory. Elements
// and attributes are written in a fixed order, numbers in the C locale, so
// the same design always gives the same bytes.
#include "model/FolvaneProject.h"

#include "model/ProjectFileValues.h"
#include "model/ProjectGroupXml.h"
#include "model/Spread.h"

#include <QBuffer>
#include <new>
#include <QXmlStreamWriter>

using namespace ProjectFile;

namespace {

QString appVersionText()
{
    return QString::number(FOLVANE_VERSION_MAJOR) + QString::number(FOLVANE_VERSION_MINOR)
        + QString::number(FOLVANE_VERSION_PATCH);
}

void writeSpread(QXmlStreamWriter& xml, const Spread& spread)
{
    xml.writeStartElement(QStringLiteral("spread"));
    xml.writeAttribute(QStringLiteral("name"), spread.Name());
    xml.writeAttribute(QStringLiteral("order"), integerText(spread.Order));
    xml.writeAttribute(QStringLiteral("bgColor"), colorText(spread.bgColor));
    xml.writeAttribute(QStringLiteral("galvoSpreadNumber"), integerText(spread.GalvoSpreadNumber()));
    for (const ZeelGroupPtr& group : spread.ZeelGroups)
        if (group)
            writeGroup(xml, *group);
    for (const TextPicturePtr& box : spread.txt)
        if (box)
            writeTextBox(xml, *box);
    writeBackground(xml, spread.BGimage);
    xml.writeEndElement();
}

} // namespace

QByteArray FolvaneProject::spreadDocument(Spread& spread)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    writeSpread(xml, spread);
    return bytes;
}

QByteArray FolvaneProject::MapProjectToXML()
{
    removeDuplicateStrings(Images);
    return documentBytes(true);
}

QByteArray FolvaneProject::documentBytes(bool withShownSpread)
{
    if (!withShownSpread)
        return documentWithoutShownSpread().unshown;
    return withShownSpreadAt(documentWithoutShownSpread());
}

QByteArray FolvaneProject::withShownSpreadAt(const TwoDocuments& document) const
{
    // As the writer puts the attribute: a space, its name, its value in
    // double quotes (a number, which nothing escapes).
    const QByteArray attribute =
        " currentSpreadIndex=\"" + integerText(currentSpreadIndex).toUtf8() + '"';
    QByteArray bytes;
    bytes.reserve(document.unshown.size() + attribute.size());
    bytes.append(QByteArrayView(document.unshown).first(document.shownAt));
    bytes.append(attribute);
    bytes.append(QByteArrayView(document.unshown).sliced(document.shownAt));
    return bytes;
}

FolvaneProject::TwoDocuments FolvaneProject::documentWithoutShownSpread()
{
    QStringList images = Images;
    removeDuplicateStrings(images);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // No whitespace between elements: the file is one line, and the proofing
    // upload sends these very bytes as the album's revision.
    QXmlStreamWriter xml(&buffer);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("root"));
    xml.writeStartElement(QStringLiteral("album"));
    xml.writeAttribute(QStringLiteral("width"), doubleText(Width()));
    xml.writeAttribute(QStringLiteral("height"), doubleText(Height()));
    xml.writeAttribute(QStringLiteral("trim"), doubleText(Trim));
    xml.writeAttribute(QStringLiteral("units"), textValue(Units));
    xml.writeAttribute(QStringLiteral("albumCompany"), textValue(AlbumCompany));
    xml.writeAttribute(QStringLiteral("albumCompanySize"), textValue(AlbumCompanySize));
    if (minSpreadCount != 0 && maxSpreadCount != 0) {
        xml.writeAttribute(QStringLiteral("minSpreadCount"), integerText(minSpreadCount));
        xml.writeAttribute(QStringLiteral("maxSpreadCount"), integerText(maxSpreadCount));
    }
    // The writer hands each attribute to the buffer as it takes it: the
    // index of the spread on show goes here.
    const qsizetype shownAt = bytes.size();
    xml.writeAttribute(QStringLiteral("dpi"), doubleText(DPI));
    xml.writeAttribute(QStringLiteral("kestrixId"), integerText(GalvoAlbID));
    xml.writeAttribute(QStringLiteral("clientemail"), textValue(clientemail));
    xml.writeAttribute(QStringLiteral("appVersion"), appVersionText());
    xml.writeAttribute(QStringLiteral("needsGalvoSynch"), flagText(needsGalvoSynch));
    // Only an album given an identity has one: files without it are
    // written as before.
    if (!identity.isEmpty())
        xml.writeAttribute(QStringLiteral("albumIdentity"), identity);
    if (writingCopy) {
        xml.writeAttribute(Autosave::kRecordOf, textValue(writingCopy->of));
        xml.writeAttribute(Autosave::kRecordName, textValue(writingCopy->name));
    }
    for (const QString& path : std::as_const(images)) {
        xml.writeStartElement(QStringLiteral("image"));
        xml.writeAttribute(QStringLiteral("path"), textValue(path));
        xml.writeEndElement();
    }
    for (const auto& spread : std::as_const(Spreads))
        if (spread)
            writeSpread(xml, *spread);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // A buffer in memory fails only for want of memory: the document is not
    // whole, and no caller may take it for the album.
    if (xml.hasError())
        throw std::bad_alloc();
    return TwoDocuments{bytes, shownAt};
}
