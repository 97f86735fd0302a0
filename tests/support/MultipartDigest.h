#pragma once
// A request body digest for multipart uploads: the first part's head is
// kept, its data is hashed (SHA-256) and counted as it streams past, and the
// body handed on has that data replaced by "<bytes> <sha256 hex>". So a
// large upload is checked part name, file name and content without being
// held in memory.
#include "support/FakeHttpServer.h"

#include <QCryptographicHash>

class MultipartDigest : public FakeHttpServer::BodyDigest {
public:
    // contentType: the request's Content-Type (with its boundary).
    explicit MultipartDigest(const QByteArray& contentType);
    void feed(const QByteArray& piece) override;
    QByteArray finish() override;

    // "<bytes> <sha256 hex>" of data, as finish() writes it.
    static QByteArray describe(const QByteArray& data);

private:
    QByteArray m_closing;
    QByteArray m_head;
    bool m_inData = false;
    QByteArray m_hold;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_size = 0;
};
