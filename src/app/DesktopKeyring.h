#pragma once
// The desktop keyring (Secret Service, KWallet, …) through QtKeychain, under
// the service name "Folvane". Each call runs its own event loop on the
// calling thread and gives up after the time limit, so a keyring that never
// answers cannot hold the caller.
#include "app/CipherKey.h"

class DesktopKeyring : public SecretKeyring {
public:
    explicit DesktopKeyring(std::chrono::milliseconds limit = std::chrono::seconds(3)) : m_limit(limit) {}
    Reply read(const QString& name) override;
    bool write(const QString& name, const QByteArray& secret) override;

private:
    std::chrono::milliseconds m_limit;
};
