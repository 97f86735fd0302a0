// Times reading the sibling tool's preference store at 10k, 20k and 40k
// records (and at a size given on the command line). Reading is linear when
// each doubling about doubles the time; the target is a ratio of at most
// 2.5 from one size to the next. Run by hand:
//   pindral_store_bench [records]
#include "bridge/PindralPreferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

void writeStore(const QString& path, int records)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(records) * 64);
    for (int i = 0; i < records; ++i)
        bytes += "<PreferenceItem>Gallery" + QByteArray::number(i) + "description<PreferenceValue>a value of "
                 + QByteArray::number(i) + "\r";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

double millisecondsToRead()
{
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const PindralPreferences store;
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QDir().mkpath(home.filePath(QStringLiteral("Pindral")));
    const QString file = home.filePath(QStringLiteral("Pindral/preferences.txt"));

    std::vector<int> sizes = {10000, 20000, 40000};
    if (argc > 1)
        sizes.push_back(std::max(1, QString::fromLocal8Bit(argv[1]).toInt()));
    double previous = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        writeStore(file, sizes[i]);
        const double ms = millisecondsToRead();
        std::printf("%7d records: %9.2f ms (median of 5)", sizes[i], ms);
        if (i > 0 && sizes[i] == 2 * sizes[i - 1])
            std::printf("   ratio to half the size %.2f (target <= 2.5)", ms / previous);
        std::printf("\n");
        previous = ms;
    }
    return 0;
}
