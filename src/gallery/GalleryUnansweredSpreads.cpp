#include "gallery/GalleryUnansweredSpreads.h"

#include "app/AppContext.h"
#include "prefs/Preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString kKey = QStringLiteral("GalleryUnansweredSpreads");

struct Record {
    QString projectFile;
    QString place;
    QList<int> spreads;
};

// Albums never saved, and every album where no preference store exists
// (some tests): kept for the run only.
QList<Record>& unstored()
{
    static QList<Record> records;
    return records;
}

QList<Record> stored()
{
    QList<Record> out;
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return out;
    const QJsonArray all = QJsonDocument::fromJson(prefs->getValue(kKey).toString().toUtf8()).array();
    for (const QJsonValue& v : all) {
        const QJsonObject o = v.toObject();
        Record r{o.value(QLatin1String("projectFile")).toString(), o.value(QLatin1String("place")).toString(), {}};
        for (const QJsonValue& k : o.value(QLatin1String("spreads")).toArray())
            if (k.toInt(-1) >= 0)
                r.spreads << k.toInt();
        if (!r.projectFile.isEmpty() && !r.spreads.isEmpty())
            out << r;
    }
    return out;
}

void store(const QList<Record>& records)
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return;
    if (records.isEmpty()) {
        if (prefs->getValue(kKey).toString().isEmpty())
            return;
        prefs->DeleteValue(kKey);
        prefs->save();
        return;
    }
    QJsonArray all;
    for (const Record& r : records) {
        QJsonArray spreads;
        for (int k : r.spreads)
            spreads << k;
        all << QJsonObject{{QStringLiteral("projectFile"), r.projectFile},
                           {QStringLiteral("place"), r.place},
                           {QStringLiteral("spreads"), spreads}};
    }
    prefs->setValue(kKey, QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)));
    prefs->save();
}

bool keptInStore(const QString& projectFile) { return !projectFile.isEmpty() && appContext().prefs; }

} // namespace

namespace GalleryUnansweredSpreads {

QList<int> spreads(const QString& projectFile, const QString& place)
{
    const QList<Record> records = keptInStore(projectFile) ? stored() : unstored();
    for (const Record& r : records)
        if (r.projectFile == projectFile && r.place == place)
            return r.spreads;
    return {};
}

void runEnded(const QString& projectFile, const QString& place, const QList<int>& confirmed,
              const QList<int>& untold)
{
    const bool inStore = keptInStore(projectFile);
    QList<Record> records = inStore ? stored() : unstored();
    QList<int> kept;
    for (const Record& r : records)
        if (r.projectFile == projectFile && r.place == place)
            kept = r.spreads;
    kept.removeIf([&](int k) { return confirmed.contains(k); });
    for (int k : untold)
        if (!kept.contains(k))
            kept << k;
    std::sort(kept.begin(), kept.end());
    const qsizetype before = records.size();
    records.removeIf([&](const Record& r) { return r.projectFile == projectFile && r.place == place; });
    if (!kept.isEmpty())
        records << Record{projectFile, place, kept};
    else if (records.size() == before)
        return; // nothing was kept and nothing is
    if (inStore)
        store(records);
    else
        unstored() = records;
}

void clear()
{
    unstored().clear();
    store({});
}

} // namespace GalleryUnansweredSpreads
