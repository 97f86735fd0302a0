#pragma once
// The settings of one transfer, copied into each run so that a run on a
// worker thread never reads the object that started it.
#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace Net {

struct FormPart {
    QByteArray name;
    QByteArray contents;
    QByteArray fileName;    // set for a file part
    QByteArray contentType; // empty: the library's choice
    bool isFile = false;
    // A file part read from disk while it is sent (contents unused): the
    // file is never held in memory whole.
    QByteArray filePath;
};

struct TransferOptions {
    QByteArray url;
    bool verbose = false;
    long timeoutSeconds = 0;          // whole transfer; 0 = none
    qint64 maxBodyBytes = 0;          // reply body; 0 = none
    qint64 maxHeaderBytes = 0;        // reply header lines; 0 = none
    long connectTimeoutSeconds = 30;
    long lowSpeedBytesPerSecond = 1;  // below this for lowSpeedSeconds: fail
    long lowSpeedSeconds = 60;
    QList<QByteArray> headerLines;
    long sslVersion = 0;              // CURL_SSLVERSION_*; raised to TLS 1.2
    long ipResolve = 0;               // CURL_IPRESOLVE_WHATEVER
    bool collectDebug = false;
    bool collectHeaders = false;
    bool collectOutput = false;
    QByteArray userName;
    QByteArray password;
    bool hasForm = false;
    QList<FormPart> form;
    // An application/x-www-form-urlencoded body, sent when there is no form.
    bool hasUrlEncodedBody = false;
    QByteArray urlEncodedBody;
};

} // namespace Net
