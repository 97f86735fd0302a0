#pragma once
// The supplier catalogue's records: an album company (Supplier) with its
// album sizes (SupplierAlbum), each size with its page geometry, its limits
// on the number of spreads and its optional print requirements. Records are
// built afresh by the catalogue store on every request and shared by
// reference; changing one changes nothing in the catalogue.
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class SupplierAlbum {
public:
    QString Name;
    double Width = 0;  // one page, pixels at DPI
    double Height = 0; // pixels at DPI
    double Trim = 0;   // millimetres
    qint64 DPI = 0;
    qint64 minSpreadCount = 0; // 0: no limit given
    qint64 maxSpreadCount = 0; // 0: no limit given

    // Sets a text requirement ("ColorProfile", "zeelas", …); names compare
    // without regard to case.
    void setRequirement(const QString& requirementName, const QString& value);

    // The size's value for a requirement: the stored text (empty when unset)
    // for the text requirements, the limits for "minSpreadCount" and
    // "maxSpreadCount", and an invalid variant for any other name.
    QVariant getRequirement(const QString& requirementName) const;

    // The names of the twelve text requirements, as the catalogue asks for them.
    static const QStringList& requirementNames();

private:
    QHash<QString, QString> m_requirements; // lower-case name -> value
};

struct Supplier {
    QList<std::shared_ptr<SupplierAlbum>> AlbumSizes; // catalogue order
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
