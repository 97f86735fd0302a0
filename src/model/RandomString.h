#pragma once
// Random identifiers of image groups: digits and lower-case letters.
#include <QRandomGenerator>
#include <QString>

namespace moduleTwitPic {
// max(count, 1) characters from the calling thread's generator, which is
// seeded from system entropy the first time the thread uses it, so ids of
// earlier sessions (kept in project files) and of other threads are not
// repeated. Safe from any thread, sharing no lock.
QString RandomString(qint64 count);
// The same drawing rule on a generator of the caller's.
QString RandomString(qint64 count, QRandomGenerator& generator);
} // namespace moduleTwitPic
