#pragma once
// An album size of a supplier's catalogue and its print requirements.
#include <QHash>
#include <QString>
#include <QVariant>

struct Supplier {
    QString name;
};

class SupplierAlbum {
public:
    QString name;
    int minSpreadCount = 0;
    int maxSpreadCount = 0;

    // Sets a text requirement ("ColorProfile", "zeelas", …); names compare
    // without regard to case.
    void setRequirement(const QString& requirementName, const QString& value);

    // The size's value for a requirement: the stored text (empty when unset)
    // for the text requirements, the limits for "minSpreadCount" and
    // "maxSpreadCount", and an invalid variant for any other name.
    QVariant getRequirement(const QString& requirementName) const;

private:
    QHash<QString, QString> m_requirements; // lower-case name -> value
};
