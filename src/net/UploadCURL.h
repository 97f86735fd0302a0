#pragma once
// A synchronous exchange that keeps the whole reply in `result` and the
// (secret-free) debug transcript in `debuglog`, one message per line end.
// One instance per request: create, set options and form, Perform(), read.
#include "net/CurlTransfer.h"

class UploadCURL : public CurlTransfer {
    Q_OBJECT
public:
    explicit UploadCURL(QObject* parent = nullptr);

    QByteArray debuglog;
    QByteArray result;

protected:
    qint64 Write(const QByteArray& data, qint64 size) override;
    bool Progress(qint64 downloadTotal, qint64 downloaded, qint64 uploadTotal, qint64 uploaded, double percent) override;
    void DebugMessage(int kind, const QByteArray& data, qint64 size) override;
};
