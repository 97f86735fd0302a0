#include "proofing/ProofingForm.h"

#include "app/AppContext.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "proofing/GalvoAccount.h"

namespace {

QString value(Preferences& prefs, const char* key) { return prefs.getValue(QString::fromLatin1(key)).toString(); }

// The kept subject and body belong to the face they were typed on; when the
// album goes from one face to the other they are dropped.
void dropEmail()
{
    ProofingForm::Texts kept = ProofingForm::load();
    if (kept.subject.isEmpty() && kept.body.isEmpty())
        return;
    kept.subject.clear();
    kept.body.clear();
    ProofingForm::save(kept);
}

} // namespace

QStringList ProofingForm::keys()
{
    return {QStringLiteral("GalvoAlbumName"),      QStringLiteral("GalvoClientEmail"),
            QStringLiteral("GalvoClientName"),     QStringLiteral("GalvoClientPassword"),
            QStringLiteral("GalvoClientSubject"),  QStringLiteral("GalvoEmailBody")};
}

void ProofingForm::save(const Texts& texts)
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return;
    prefs->setValue(QStringLiteral("GalvoAlbumName"), texts.albumName);
    prefs->setValue(QStringLiteral("GalvoClientName"), texts.clientName);
    prefs->setValue(QStringLiteral("GalvoClientPassword"), texts.clientPassword);
    prefs->setValue(QStringLiteral("GalvoClientEmail"), texts.clientEmail.trimmed());
    prefs->setValue(QStringLiteral("GalvoClientSubject"), texts.subject);
    prefs->setValue(QStringLiteral("GalvoEmailBody"), texts.body);
    prefs->save();
}

ProofingForm::Texts ProofingForm::load()
{
    Texts texts;
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return texts;
    texts.albumName = value(*prefs, "GalvoAlbumName");
    texts.clientName = value(*prefs, "GalvoClientName");
    texts.clientPassword = value(*prefs, "GalvoClientPassword");
    texts.clientEmail = value(*prefs, "GalvoClientEmail").trimmed();
    texts.subject = value(*prefs, "GalvoClientSubject");
    texts.body = value(*prefs, "GalvoEmailBody");
    return texts;
}

void ProofingForm::clear()
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return;
    for (const QString& key : keys())
        prefs->setValue(key, QString());
    // At an opening and at the quit: neither waits for the disk (the
    // program's end waits for it, and says so when it lasts).
    prefs->saveBeside();
}

void ProofingForm::albumLinked(FolvaneProject& album)
{
    // The album on the service is new and holds no spread yet: numbers the
    // spreads kept from an album removed before are no spreads of this one,
    // and every spread goes up as new until the service numbers it.
    for (const auto& spread : album.Spreads)
        if (spread)
            spread->setGalvoSpreadNumber(-1);
    dropEmail();
}

void ProofingForm::albumUnlinked() { dropEmail(); }

void ProofingForm::detailsChanged(const QString& albumName, const QString& clientName, const QString& clientEmail,
                                  const QString& clientPassword)
{
    Texts kept = load();
    kept.albumName = albumName;
    kept.clientName = clientName;
    kept.clientEmail = clientEmail;
    kept.clientPassword = clientPassword;
    save(kept);
}

void ProofingForm::albumLoaded()
{
    clear();
    if (appContext().currentProject && appContext().currentProject())
        GalvoAccount::instance().PopulateGalvoData(true);
}
