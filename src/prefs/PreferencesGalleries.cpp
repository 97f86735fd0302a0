// Gallery-service accounts: one key per field, "gallery" + description +
// field. The password and the two tokens are kept enciphered.
#include "prefs/Preferences.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "app/PasswordCipher.h"
#include "app/SettingsSource.h"

#include <QHash>
#include <QMutex>

#include <functional>
#include <optional>

namespace {
const QString kPrefix = QStringLiteral("gallery");
const QString kShootProofScopes = QStringLiteral(
    "sp.event.get_list sp.event.create sp.album.get_list sp.album.create sp.photo.upload sp.auth.deauthorize");

QString key(const QString& description, const char* field)
{
    return kPrefix + description + QLatin1String(field);
}

// Secrets that could not be enciphered, by their key: held for the run (as
// the proofing sign-in is), never written.
QHash<QString, QString>& heldForThisRun()
{
    static QHash<QString, QString> held;
    return held;
}
QMutex& heldLock()
{
    static QMutex lock;
    return lock;
}

// The one place where account secrets meet the cipher.
// A secret that cannot be enciphered (no key can be kept anywhere safe) is
// not kept, and the photographer is told why, once; the account goes on
// for this run with it.
QString encipherSecret(const QString& k, const QString& plain)
{
    QString enciphered;
    try {
        enciphered = Globals::PWencryption(plain, QStringLiteral("encrypt"));
    } catch (const FolvaneException& error) {
        MessageSink::showOnce(QStringLiteral("Folvane could not keep your gallery password and sign-in in "
                                             "your settings, as %1. They are used for this run only.")
                                  .arg(error.message()));
        QMutexLocker lock(&heldLock());
        if (plain.isEmpty())
            heldForThisRun().remove(k);
        else
            heldForThisRun().insert(k, plain);
        return QString();
    }
    QMutexLocker lock(&heldLock());
    heldForThisRun().remove(k);
    return enciphered;
}

QString decipherSecret(const QString& stored)
{
    return Globals::PWencryption(stored, QStringLiteral("decrypt"));
}

// What was not written stands for itself for the rest of the run.
std::optional<QString> heldSecret(const QString& k, const QString& stored)
{
    if (!stored.isEmpty())
        return std::nullopt;
    QMutexLocker lock(&heldLock());
    const auto held = heldForThisRun().constFind(k);
    return held == heldForThisRun().constEnd() ? std::nullopt : std::optional<QString>(*held);
}

// Tokens written by earlier versions are in the clear. A stored text that
// does not decipher to printable text is such a token and is taken as it
// is; the next write enciphers it.
QString decipherToken(const QString& stored)
{
    if (stored.isEmpty())
        return stored;
    const QString plain = decipherSecret(stored);
    bool printable = !plain.isEmpty();
    for (QChar c : plain)
        printable = printable && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    return printable ? plain : stored;
}
} // namespace

void Preferences::setValueGallery(const GalleryObjectPtr& gallery)
{
    if (!gallery)
        return;
    QMutexLocker lock(&m_mutex);
    const QString d = gallery->description();
    setValue(key(d, "description"), d);
    setValue(key(d, "user"), gallery->username);
    setValue(key(d, "password"), encipherSecret(key(d, "password"), gallery->password));
    setValue(key(d, "type"), gallery->type);
    if (gallery->thisOauth) {
        setValue(key(d, "at"), encipherSecret(key(d, "at"), gallery->thisOauth->accessToken));
        setValue(key(d, "ats"), encipherSecret(key(d, "ats"), gallery->thisOauth->accessTokenSecret));
        setValue(key(d, "expiry"), QString::number(gallery->thisOauth->expiry));
    }
    if (gallery->type.compare(QLatin1String("Zenfolio"), Qt::CaseInsensitive) == 0)
        setValue(key(d, "url"), SettingsSource::instance().value(QStringLiteral("zenfolioApiEndpoint")));
}

GalleryObjectPtr Preferences::getGallery(const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    const QString description = valueText(key(name, "description"));
    if (description.isEmpty())
        return nullptr;
    auto gallery = std::make_shared<GalleryObject>();
    gallery->setDescription(description);
    gallery->url = valueText(key(name, "url"));
    gallery->username = valueText(key(name, "user"));
    const auto secret = [&](const char* field, const std::function<QString(const QString&)>& decipher) {
        const QString stored = valueText(key(name, field));
        return heldSecret(key(name, field), stored).value_or(decipher(stored));
    };
    gallery->password = secret("password", decipherSecret);
    gallery->type = valueText(key(name, "type"));
    gallery->thisOauth = std::make_shared<oAuth>();
    gallery->thisOauth->accessToken = secret("at", decipherToken);
    gallery->thisOauth->accessTokenSecret = secret("ats", decipherToken);
    gallery->thisOauth->expiry = valueText(key(name, "expiry")).toLongLong();
    if (gallery->type.compare(QLatin1String("ShootProof"), Qt::CaseInsensitive) == 0)
        gallery->thisOauth->requestPermissions = kShootProofScopes;
    return gallery;
}

QStringList Preferences::getSavedGalleryNames() const
{
    QMutexLocker lock(&m_mutex);
    QStringList names;
    for (const QString& k : std::as_const(m_keys))
        if (k.size() >= 18 && k.startsWith(kPrefix, Qt::CaseInsensitive)
            && k.endsWith(QLatin1String("description"), Qt::CaseInsensitive))
            names.append(k.mid(7, k.size() - 18));
    return names;
}

void Preferences::DeleteGallery(const GalleryObjectPtr& gallery)
{
    if (!gallery)
        return;
    QMutexLocker lock(&m_mutex);
    const QString d = gallery->description();
    for (const char* field : {"description", "url", "user", "password", "email", "type", "defaultGalleryText", "at",
                              "ats", "expiry", "manualPIN"})
        DeleteValue(key(d, field));
    QMutexLocker held(&heldLock());
    for (const char* field : {"password", "at", "ats"})
        heldForThisRun().remove(key(d, field));
}

bool Preferences::gallerySecretsHeldForThisRun(const QString& name)
{
    QMutexLocker lock(&heldLock());
    for (const char* field : {"password", "at", "ats"})
        if (heldForThisRun().contains(key(name, field)))
            return true;
    return false;
}

void Preferences::reencipherSecrets()
{
    QMutexLocker lock(&m_mutex);
    QStringList keys{QStringLiteral("galvoAdminPassword")};
    for (const QString& name : getSavedGalleryNames())
        for (const char* field : {"password", "at", "ats"})
            keys << key(name, field);
    try {
        for (const QString& k : std::as_const(keys))
            if (const auto renewed = Globals::PWreencipher(valueText(k)))
                setValue(k, *renewed);
    } catch (const IOException&) {
        // No key can be kept: the values stay as they are and still read.
    }
}
