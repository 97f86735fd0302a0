#include "gallery/GalleryServices.h"

#include "gallery/PhotoShelterServiceHooks.h"
#include "gallery/ShootProofServiceHooks.h"
#include "gallery/SmugMugServiceHooks.h"
#include "gallery/ZenfolioServiceHooks.h"

#include <QList>
#include <QMutex>
#include <QPair>

namespace {
struct Table {
    QMutex lock;
    QList<QPair<QString, GalleryServices::Factory>> entries{
        {QStringLiteral("PhotoShelter"), &photoShelterServiceHooks},
        {QStringLiteral("SmugMug"), &smugMugServiceHooks},
        {QStringLiteral("ShootProof"), &shootProofServiceHooks},
        {QStringLiteral("Zenfolio"), &zenfolioServiceHooks}};
};

Table& table()
{
    static Table t;
    return t;
}

int find(const Table& t, const QString& service)
{
    for (int i = 0; i < t.entries.size(); ++i)
        if (t.entries[i].first.compare(service, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

namespace GalleryServices {

void install(const QString& service, Factory factory)
{
    Table& t = table();
    QMutexLocker guard(&t.lock);
    const int i = find(t, service);
    if (i >= 0)
        t.entries[i].second = std::move(factory);
    else
        t.entries.append({service, std::move(factory)});
}

void uninstall(const QString& service)
{
    Table& t = table();
    QMutexLocker guard(&t.lock);
    const int i = find(t, service);
    if (i >= 0)
        t.entries.removeAt(i);
}

Factory factory(const QString& service)
{
    Table& t = table();
    QMutexLocker guard(&t.lock);
    const int i = find(t, service);
    return i >= 0 ? t.entries[i].second : Factory();
}

QStringList installed()
{
    Table& t = table();
    QMutexLocker guard(&t.lock);
    QStringList names;
    for (const auto& e : t.entries)
        names << e.first;
    return names;
}

} // namespace GalleryServices
