#include "model/RandomString.h"

namespace moduleTwitPic {

QString RandomString(qint64 count, QRandomGenerator& generator)
{
    const qint64 n = count < 1 ? 1 : count;
    QString text;
    text.reserve(n);
    for (qint64 i = 0; i < n; ++i) {
        const int a = int(generator.bounded(48, 123)); // 48 … 122
        int code;
        if (a > 57 && a < 80)
            code = int(generator.bounded(48, 58)); // a digit
        else if (a < 97)
            code = int(generator.bounded(97, 123)); // a letter
        else
            code = a;
        text.append(QChar(code));
    }
    return text;
}

QString RandomString(qint64 count)
{
    // A generator for each thread: one shared under a lock held the window
    // whenever a worker that held it was kept off its processor.
    thread_local QRandomGenerator generator = QRandomGenerator::securelySeeded();
    return RandomString(count, generator);
}

} // namespace moduleTwitPic
