#include "gallery/GalleryUploadTarget.h"

#include "gallery/GalleryServiceText.h"

#include <QJsonObject>
#include <QJsonValue>

namespace {

bool is(const QString& service, const char* name)
{
    return service.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool isJsonObject(const QVariant& tag)
{
    return tag.typeId() == QMetaType::QJsonObject;
}

// The tag read as text; nullopt-like false when it holds something that has
// no text (a listing's array, another object).
bool tagText(const QVariant& tag, QString& text)
{
    text.clear();
    if (!tag.isValid() || tag.isNull())
        return true;
    switch (tag.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        text = tag.toString();
        return true;
    default:
        return false;
    }
}

// "[]" stands for an empty value wherever the panel reads a tag as text.
bool emptyText(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("[]");
}

GalleryUploadTarget::Check refuse(const QString& message, bool beep = false)
{
    GalleryUploadTarget::Check c;
    c.message = message;
    c.beep = beep;
    return c;
}

GalleryUploadTarget::Check accept(const QString& service, const QString& text, bool event = false)
{
    GalleryUploadTarget::Check c;
    c.accepted = true;
    c.target = {service, text, event};
    return c;
}

const QString kUnreadable = QStringLiteral("Unable to upload to selected item");

} // namespace

GalleryUploadTarget::Check GalleryUploadTarget::check(const QString& service, const QVariant& tag)
{
    QString text;
    if (is(service, "Zenfolio")) {
        if (isJsonObject(tag))
            return refuse(QStringLiteral("You have a folder selected, but you need to select a gallery"), true);
        tagText(tag, text);
        if (text.contains(QLatin1String("http"), Qt::CaseInsensitive))
            return accept(service, text);
        return refuse(QStringLiteral("Please select a valid Gallery"));
    }
    if (is(service, "PhotoShelter")) {
        if (isJsonObject(tag))
            return refuse(QStringLiteral("Please select a valid Gallery"));
        if (!tagText(tag, text))
            return refuse(kUnreadable);
        if (emptyText(text))
            return refuse(QStringLiteral("Please select a valid Gallery"));
        return accept(service, text);
    }
    if (is(service, "ShootProof")) {
        bool event = false;
        if (isJsonObject(tag)) {
            const QJsonValue id = tag.toJsonObject().value(QLatin1String("id"));
            // A number or a text; an object or array has no text.
            text = GalleryServiceText::idText(id);
            if (emptyText(text))
                return refuse(QStringLiteral("Please select a valid Album or Gallery"));
            event = true;
        } else if (!tagText(tag, text)) {
            return refuse(kUnreadable);
        }
        if (emptyText(text))
            return refuse(QStringLiteral("Please select a valid Album or Gallery"));
        return accept(service, text, event);
    }
    if (is(service, "SmugMug")) {
        if (isJsonObject(tag))
            return refuse(QStringLiteral("Please select a valid gallery"));
        if (!tagText(tag, text))
            return refuse(kUnreadable);
        if (emptyText(text))
            return refuse(QStringLiteral("Please select a valid Album"));
        return accept(service, text);
    }
    tagText(tag, text);
    return accept(service, text);
}
