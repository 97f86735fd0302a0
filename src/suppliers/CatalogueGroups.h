#pragma once
// The groups of the catalogue's save: which supplier a record belongs to,
// after whose name line it is written (once, whatever other suppliers'
// names it holds).
//
// A size's keys are the supplier's name, the size's name and a field word
// run together ("AcmeSquare 10width"), so a key may begin with the names of
// several suppliers: "AcmeLandscape 12x8albumname" begins with "Acme" and
// with "AcmeL". The "albumname" record settles it: it holds the size's name
// ("Landscape 12x8"), and the supplier whose name and that size name make
// up the key owns the size ("Acme"). The size's other records follow the
// size, whatever their field word.
#include <QList>
#include <QString>
#include <QStringList>

namespace CatalogueGroups {

struct Record {
    QString key;
    QString value; // without surrounding white space
};

// For each record, in order, the index into `prefixes` (the suppliers' key
// prefixes, in the order their groups are written) of the supplier it
// belongs to, or -1 when none does. In order of preference:
// - an "albumname" record: the supplier whose prefix and the record's value
//   make up the key before "albumname" (the longest such prefix);
// - a record whose key begins with a size's key (supplier and size name):
//   that size's supplier (the longest such size key);
// - a record whose key begins with a supplier's prefix: that supplier (the
//   longest such prefix);
// - else the first supplier whose prefix the key or the value contains,
//   letter case ignored everywhere.
// Time in proportion to the number of records (times the number of
// distinct prefix lengths), apart from records that only the last rule can
// place.
QList<qsizetype> owners(const QStringList& prefixes, const QList<Record>& records);

} // namespace CatalogueGroups
