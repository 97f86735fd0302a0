#include "net/TransferLimits.h"

#include "app/SettingsSource.h"

namespace {

qint64 positiveSetting(const char* key, qint64 fallback)
{
    bool ok = false;
    const qint64 value = SettingsSource::instance().value(QString::fromLatin1(key)).trimmed().toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

Net::TransferLimits Net::TransferLimits::fromSettings()
{
    TransferLimits limits;
    // libcurl takes seconds as a long; a year is more than any transfer needs.
    limits.timeLimitSeconds = long(qMin<qint64>(positiveSetting("transferTimeLimit", kDefaultTimeLimitSeconds),
                                                365LL * 24 * 3600));
    limits.replyBytes = positiveSetting("replySizeLimit", kDefaultReplyBytes);
    limits.downloadBytes = positiveSetting("downloadSizeLimit", kDefaultDownloadBytes);
    // libcurl takes both as a long; beyond a gigabyte a second or a day they
    // mean nothing more.
    limits.lowSpeedBytesPerSecond = long(qMin<qint64>(positiveSetting("lowSpeedLimit", kDefaultLowSpeedBytesPerSecond),
                                                      qint64(1) << 30));
    limits.lowSpeedSeconds = long(qMin<qint64>(positiveSetting("lowSpeedTime", kDefaultLowSpeedSeconds), 24LL * 3600));
    return limits;
}
