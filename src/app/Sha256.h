#pragma once
// The SHA-256 digest of bytes given in pieces, through the system's crypto
// library (some ten times faster than Qt's own on a processor with SHA
// instructions: a photo's copy is known by its digest, and reading a card's
// worth of photos should cost no more than the reading).
#include <QByteArray>
#include <QByteArrayView>

#include <memory>

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(QByteArrayView bytes);
    // The digest of everything added, as its 32 bytes or as 64 lowercase
    // hex digits; the digest is then done (nothing more may be added, and
    // neither may be asked for again).
    QByteArray bytes();
    QByteArray hex();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};
