#pragma once
// A private certificate authority made at test time, and a server
// certificate it signed for 127.0.0.1, so tests can run HTTPS against the
// fake server with verification left on (the client is pointed at the CA
// file). Nothing here is trusted by the system.
#include <QByteArray>
#include <QString>

struct TestCertificates {
    QString caFile;         // PEM file of the authority
    QByteArray serverCertificate; // PEM, subjectAltName IP:127.0.0.1 only
    QByteArray serverKey;   // PEM
    // The same name and key, signed by the same authority, but out of date
    // since yesterday.
    QByteArray expiredServerCertificate;

    // Made once per test run, in a temporary folder that lives as long.
    static const TestCertificates& shared();
};
