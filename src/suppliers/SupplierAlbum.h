#pragma once
// The supplier catalogue's records: an album company (Supplier) with its
// album sizes (SupplierAlbum), each size with its page geometry, its limits
// on the number of spreads and its optional print requirements. Records are
// built afresh by the catalogue store on every request and shared by
// reference; changing one changes nothing in the catalogue until it is
// handed to the store's setValueSupplier and the store is saved.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class SupplierAlbum {
public:
    // The twelve optional print requirements, as text; empty: the supplier
    // sets none and the user's own output setting applies. They carry the
    // spellings of the user's output settings ("true"/"false", "inches"/"mm",
    // "spreads"/"pages", "jpg"/"pdf", a profile name, a number as text).
    QString centerToGutter;
    QString centerToTrim;
    QString ColorProfile;
    qint64 DPI = 0; // resolution of Width and Height; 0 when not given
    QString gutterTrimOn;
    QString gutterTrimUnits;
    QString gutterTrimValue;
    double Height = 0; // one page, pixels at DPI
    qint64 maxSpreadCount = 0; // 0: not given
    qint64 minSpreadCount = 0; // 0: not given
    QString Name;
    QString safeGuidesOn;
    QString safeGuidesUnits;
    QString safeGuidesValue;
    QString startrightendleft;
    QString zeelas;
    QString zeelasFormat;
    double Trim = 0;  // millimetres
    double Width = 0; // one page (not the spread), pixels at DPI

    // The size's value for a requirement named like the user's output
    // setting (case ignored): the text of the twelve text requirements, the
    // integer of "minSpreadCount" and "maxSpreadCount", and an invalid
    // variant for any other name (the size's own dimensions included).
    QVariant getRequirement(const QString& requirementName) const;
    // Every size may carry requirements.
    bool hasRequirements() const { return true; }

    // The names of the twelve text requirements, in declared order.
    static const QStringList& requirementNames();
    // The text field of a requirement name (case ignored); null for others.
    QString* requirementField(const QString& requirementName);
    const QString* requirementField(const QString& requirementName) const;
};

struct Supplier {
    QList<std::shared_ptr<SupplierAlbum>> AlbumSizes; // in the order appended
    QString Name;

    // The first album size whose Name equals name ignoring case; null when
    // the supplier offers none of that name.
    std::shared_ptr<SupplierAlbum> getSupplierAlbum(const QString& name) const
    {
        for (const auto& size : AlbumSizes)
            if (size && size->Name.compare(name, Qt::CaseInsensitive) == 0)
                return size;
        return nullptr;
    }
};
