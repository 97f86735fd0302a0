#include "app/DesktopKeyring.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {
const QString kService = QStringLiteral("Folvane");

// Starts the job and waits for it within the limit; false when it did not
// finish in time (the job then deletes itself whenever it ends).
bool runJob(QKeychain::Job* job, std::chrono::milliseconds limit)
{
    QEventLoop loop;
    bool finished = false;
    job->setAutoDelete(false);
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    if (!finished) {
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
    }
    return finished;
}
} // namespace

SecretKeyring::Reply DesktopKeyring::read(const QString& name)
{
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setInsecureFallback(false); // never a plain-text stand-in for the keyring
    job->setKey(name);
    if (!runJob(job, m_limit))
        return {};
    Reply reply;
    switch (job->error()) {
    case QKeychain::NoError:
        reply = {Outcome::Found, job->binaryData()};
        break;
    case QKeychain::EntryNotFound:
        reply = {Outcome::NotFound, {}};
        break;
    default:
        break; // no keyring, access refused, …
    }
    delete job;
    return reply;
}

bool DesktopKeyring::write(const QString& name, const QByteArray& secret)
{
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setInsecureFallback(false);
    job->setKey(name);
    job->setBinaryData(secret);
    if (!runJob(job, m_limit))
        return false;
    const bool written = job->error() == QKeychain::NoError;
    delete job;
    return written;
}
