// Feeds arbitrary bytes to the JSON reply reader. The input is the member
// path (its first line), the member name (its second line) and the reply
// (the rest); the reader picks out the value and the array. Nothing may
// crash, and a member that is an array is never also given as a value.
#include "FuzzSupport.h"

#include "app/JsonPath.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(Fuzz::bytes(data, size));
    const qsizetype firstBreak = input.indexOf(QLatin1Char('\n'));
    const qsizetype secondBreak = firstBreak < 0 ? -1 : input.indexOf(QLatin1Char('\n'), firstBreak + 1);
    if (secondBreak < 0)
        return 0;
    const QString path = input.left(firstBreak);
    const QString key = input.mid(firstBreak + 1, secondBreak - firstBreak - 1);
    const QString reply = input.mid(secondBreak + 1);
    const QString value = Globals::jsonGetValue(reply, key, path);
    const auto array = Globals::jsonGetArray(reply, key, path);
    if (array && !value.isEmpty())
        std::abort();
    // The reader's everyday calls: a top-level member and one a level down.
    Globals::jsonGetValue(reply, QStringLiteral("id"), QString());
    Globals::jsonGetArray(reply, QStringLiteral("items"), QStringLiteral("data"));
    return 0;
}
