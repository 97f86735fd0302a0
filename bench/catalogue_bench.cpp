// Times a save of the full supplier catalogue (67 suppliers, 1,773 sizes:
// 12,481 lines) against writing the same bytes once through a bare
// QSaveFile, in the same run and the same folder. The store finds each
// record's own supplier and writes it once after that supplier's name,
// which is where its extra time goes; the target is at most three times
// the bare write. Run by hand:
//   catalogue_bench [rounds] [saves-only]
#include "suppliers/SupplierPreferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double millisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
    QTemporaryDir dir;
    const QString storeFile = dir.filePath(QStringLiteral("suppliers.txt"));
    const QString bareFile = dir.filePath(QStringLiteral("bare.txt"));

    // The first save writes the file the rounds then start from.
    SupplierPreferences::setApplicationStoreReplacer({});
    SupplierPreferences filled(storeFile);
    filled.PopulateShippedSuppliers();
    QFile written(storeFile);
    if (!written.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = written.readAll();
    written.close();
    std::printf("%lld lines, %lld bytes\n", static_cast<long long>(bytes.count('\n')),
                static_cast<long long>(bytes.size()));

    SupplierPreferences store(storeFile);
    if (argc > 2 && QByteArray(argv[2]) == "saves-only") {
        // For a profiler: saves and nothing else.
        for (int i = 0; i < rounds; ++i)
            store.save();
        return 0;
    }
    std::vector<double> saves, bares, reads;
    for (int i = 0; i < rounds; ++i) {
        saves.push_back(millisecondsOf([&] { store.save(); }));
        bares.push_back(millisecondsOf([&] {
            QSaveFile out(bareFile);
            out.open(QIODevice::WriteOnly);
            out.write(bytes);
            out.commit();
        }));
        reads.push_back(millisecondsOf([&] { SupplierPreferences again(storeFile); }));
    }
    const double save = median(saves);
    const double bare = median(bares);
    std::printf("save of the full store: %8.2f ms (median of %d)\n", save, rounds);
    std::printf("bare QSaveFile write:   %8.2f ms\n", bare);
    std::printf("ratio:                  %8.2f (target <= 3)\n", save / bare);
    std::printf("reading it back (the store a save installs): %8.2f ms\n", median(reads));
    return 0;
}
