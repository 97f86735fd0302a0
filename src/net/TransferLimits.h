#pragma once
// The limits every transfer of the program runs under, besides the connect
// time-out: how long a whole transfer may take, how large a reply may grow
// and the low-speed floor below which a stalled or dripping transfer ends.
// They come from the settings (settings.conf or FOLVANE_SETTING_<KEY>), read
// afresh for every transfer:
//   transferTimeLimit  seconds for one whole transfer, connection included
//                      (default 1800); a request's own shorter limit wins
//   replySizeLimit     bytes of a reply body kept in memory (default 64 MiB)
//   downloadSizeLimit  bytes of a download written to a file (default 4 GiB)
//   lowSpeedLimit      bytes a second that uploads and downloads must beat
//                      (default 1024); a request's own higher floor wins
//   lowSpeedTime       seconds a transfer may stay below it (default 30); a
//                      request's own shorter time wins
// A value that is missing, not a number or not above 0 means the default:
// no transfer runs without limits.
#include <QtGlobal>

namespace Net {

struct TransferLimits {
    static constexpr long kDefaultTimeLimitSeconds = 1800;
    static constexpr qint64 kDefaultReplyBytes = qint64(64) * 1024 * 1024;
    static constexpr qint64 kDefaultDownloadBytes = qint64(4) * 1024 * 1024 * 1024;
    static constexpr long kDefaultLowSpeedBytesPerSecond = 1024;
    static constexpr long kDefaultLowSpeedSeconds = 30;

    long timeLimitSeconds = kDefaultTimeLimitSeconds;
    qint64 replyBytes = kDefaultReplyBytes;
    qint64 downloadBytes = kDefaultDownloadBytes;
    long lowSpeedBytesPerSecond = kDefaultLowSpeedBytesPerSecond;
    long lowSpeedSeconds = kDefaultLowSpeedSeconds;

    static TransferLimits fromSettings();

    // The time limit of a transfer that asked for ownSeconds (0: none).
    long timeLimitFor(long ownSeconds) const
    {
        return ownSeconds > 0 && ownSeconds < timeLimitSeconds ? ownSeconds : timeLimitSeconds;
    }
    // The low-speed floor of a transfer that asked for its own: the higher
    // rate and the shorter time.
    long lowSpeedBytesFor(long ownBytesPerSecond) const
    {
        return ownBytesPerSecond > lowSpeedBytesPerSecond ? ownBytesPerSecond : lowSpeedBytesPerSecond;
    }
    long lowSpeedSecondsFor(long ownSeconds) const
    {
        return ownSeconds > 0 && ownSeconds < lowSpeedSeconds ? ownSeconds : lowSpeedSeconds;
    }
};

} // namespace Net
