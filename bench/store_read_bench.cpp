// Times reading the preferences store and the supplier catalogue at 10k,
// 40k and 120k records (the last near the largest a settings file can be,
// StoreFileRead::kLargestStore; and at a size given on the command line), the
// catalogue also with every supplier built from it. Reading is linear when
// the time a record takes stays about the same whatever the size; the
// target is at most 4 times the smallest size's time a record at the
// largest (caches that no longer hold the whole store cost some). Run by
// hand:
//   store_read_bench [records]
#include "app/StoreFileRead.h"
#include "prefs/Preferences.h"
#include "suppliers/SupplierAlbum.h"
#include "suppliers/SupplierPreferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

qsizetype writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return bytes.size();
}

// Settings as the program writes them: gallery accounts, e-mail templates
// and plain settings, each a record.
QByteArray preferences(int records)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(records) * 64);
    for (int i = 0; i < records; ++i) {
        const QByteArray n = QByteArray::number(i);
        switch (i % 3) {
        case 0: bytes += "<PreferenceItem>Gallery" + n + "description<PreferenceValue>Studio " + n + "\r"; break;
        case 1: bytes += "<PreferenceItem>emailTemplate" + n + "<PreferenceValue>Dear client,\nyour album\r"; break;
        default: bytes += "<PreferenceItem>setting" + n + "<PreferenceValue>" + n + "\r"; break;
        }
    }
    return bytes;
}

// A catalogue of suppliers with ten sizes each, seven records a size.
QByteArray catalogue(int records)
{
    QByteArray bytes = "<PreferenceItem>MajorVersion<PreferenceValue>2\n<PreferenceItem>MinorVersion<PreferenceValue>53\n";
    bytes.reserve(qsizetype(records) * 64);
    int written = 2;
    for (int s = 0; written < records; ++s) {
        const QByteArray supplier = "Maker " + QByteArray::number(s);
        bytes += "<PreferenceItem>" + supplier + "suppliername<PreferenceValue>" + supplier + "\n";
        ++written;
        for (int z = 0; z < 10 && written < records; ++z) {
            const QByteArray size = "Album " + QByteArray::number(z) + "x" + QByteArray::number(z + 10);
            const QByteArray key = "<PreferenceItem>" + supplier + size;
            bytes += key + "albumname<PreferenceValue>" + size + "\n";
            for (const char* word : {"width", "height", "trim", "dpi", "minSpreadCount", "maxSpreadCount"})
                bytes += key + word + "<PreferenceValue>300\n";
            written += 7;
        }
    }
    return bytes + "<PreferenceItem>This is the End\n";
}

double medianMilliseconds(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void run(const char* name, const std::vector<int>& sizes, const std::function<qsizetype(int)>& prepare,
         const std::function<void()>& read)
{
    double first = 0;
    for (int records : sizes) {
        const qsizetype bytes = prepare(records);
        if (bytes > StoreFileRead::kLargestStore) {
            std::printf("%-12s %7d records: %.1f MB, more than a settings file can be: not read\n", name, records,
                        double(bytes) / (1 << 20));
            continue;
        }
        const double ms = medianMilliseconds(read);
        const double perRecord = ms * 1000.0 / records;
        if (first == 0)
            first = perRecord;
        std::printf("%-12s %7d records (%4.1f MB): %9.2f ms, %6.2f us a record (x%.2f of the first, target <= 4)\n",
                    name, records, double(bytes) / (1 << 20), ms, perRecord, perRecord / first);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    QDir().mkpath(home.filePath(QStringLiteral("Folvane")));
    const QString prefsFile = home.filePath(QStringLiteral("Folvane/preferences.txt"));
    const QString catalogueFile = home.filePath(QStringLiteral("Folvane/suppliers.txt"));
    SupplierPreferences::setApplicationStoreReplacer({});

    std::vector<int> sizes = {10000, 40000, 120000};
    if (argc > 1)
        sizes.push_back(std::max(1, QString::fromLocal8Bit(argv[1]).toInt()));
    run("preferences", sizes, [&](int n) { return writeFile(prefsFile, preferences(n)); }, [] { const Preferences store; });
    run("catalogue", sizes, [&](int n) { return writeFile(catalogueFile, catalogue(n)); },
        [] { const SupplierPreferences store; });
    // As the program reads it: every supplier built with its sizes (the
    // download's check, the preset album form, the maker's editor).
    run("suppliers", sizes, [&](int n) { return writeFile(catalogueFile, catalogue(n)); }, [] {
        const SupplierPreferences store;
        qsizetype sizes = 0;
        for (const QString& name : store.getSavedSupplierNames())
            sizes += store.getSupplier(name)->AlbumSizes.size();
        if (sizes == 0)
            std::printf("no sizes read\n");
    });
    return 0;
}
