#include "proofing/GalvoRequests.h"

#include "app/Answers.h"
#include "app/SettingsSource.h"

#include <QFile>

#include <atomic>

namespace {
std::atomic<int> g_timeLimitCap{0};
}

QString GalvoRequests::scriptUrl(const QString& script)
{
    QString server = SettingsSource::instance().value(QStringLiteral("serverAddress"));
    while (server.endsWith(u'/'))
        server.chop(1);
    return server + QStringLiteral("/crm_scripts/galvo/") + script;
}

QByteArray GalvoRequests::base64Lines(const QByteArray& bytes)
{
    const QByteArray plain = bytes.toBase64();
    QByteArray lines;
    lines.reserve(plain.size() + plain.size() / 76 * 2 + 2);
    for (qsizetype at = 0; at < plain.size(); at += 76) {
        if (at > 0)
            lines += "\r\n";
        lines += plain.mid(at, 76);
    }
    return lines;
}

QByteArray GalvoRequests::fileToBase64(const QString& path)
{
    if (path.isEmpty())
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Answers::notice(QStringLiteral("An error occurred while reading from your drive. ") + QString::number(int(file.error()))
                        + QLatin1Char(' ') + file.errorString());
        return QByteArray();
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Answers::notice(QStringLiteral("An error occurred while reading from your drive. ") + QString::number(int(file.error()))
                        + QLatin1Char(' ') + file.errorString());
    return base64Lines(bytes);
}

int GalvoRequests::timeLimit(int seconds)
{
    const int cap = g_timeLimitCap.load();
    return cap > 0 && cap < seconds ? cap : seconds;
}

void GalvoRequests::setTimeLimitCap(int seconds) { g_timeLimitCap.store(seconds); }

void GalvoRequests::postAndForget(const FormFields& form, const QString& script, int seconds)
{
    auto* client = new HttpCURLSMBS;
    client->SetFormData(form);
    client->postAsync(scriptUrl(script), timeLimit(seconds));
    client->dropWhenDone();
}
