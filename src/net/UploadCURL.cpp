#include "net/UploadCURL.h"

UploadCURL::UploadCURL(QObject* parent)
    : CurlTransfer(parent)
{
}

qint64 UploadCURL::Write(const QByteArray& data, qint64)
{
    result += data;
    return data.size();
}

bool UploadCURL::Progress(qint64, qint64, qint64, qint64, double)
{
    return false;
}

void UploadCURL::DebugMessage(int, const QByteArray& data, qint64)
{
    debuglog += data;
    debuglog += '\n';
}
