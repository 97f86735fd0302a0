// Feeds arbitrary bytes to the project reader as a project file. Whatever the
// bytes, the read must end (with or without a message) without a crash, and
// what it read must write out again; and a file the program wrote must read
// back to the same design (written again, the same bytes). The part limit is
// lowered to what small inputs reach, so that a file which opens but whose
// save the limits would refuse is found too.
#include "app/Answers.h"
#include "model/FolvaneProject.h"
#include "model/ProjectLimits.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const bool quiet = [] {
        Answers::setTestHook([](const Question&) { return Answer{}; });
        ProjectLimits::current().mostParts = 2000;
        return true;
    }();
    (void)quiet;
    const QString path = dir.filePath(QStringLiteral("Fuzz.Folvane"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    FolvaneProject album(path, false);
    const QByteArray written = album.MapProjectToXML();
    if (!album.lastReadError.isEmpty())
        return 0;

    const QString again = dir.filePath(QStringLiteral("Again.Folvane"));
    {
        QFile out(again);
        if (!out.open(QIODevice::WriteOnly))
            return 0;
        out.write(written);
    }
    // What opened saves: its file is within the limits, and reads back.
    if (ProjectLimits::of(written))
        std::abort();
    FolvaneProject reread(again, false);
    if (!reread.lastReadError.isEmpty() || reread.MapProjectToXML() != written)
        std::abort();
    return 0;
}
