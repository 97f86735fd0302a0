#include "proofing/ProofingForm.h"

#include "app/AppContext.h"
#include "prefs/Preferences.h"
#include "proofing/GalvoAccount.h"

namespace {
QString value(Preferences& prefs, const char* key) { return prefs.getValue(QString::fromLatin1(key)).toString(); }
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
    prefs->save();
}

void ProofingForm::albumLinked()
{
    Texts kept = load();
    if (kept.subject.isEmpty() && kept.body.isEmpty())
        return;
    kept.subject.clear();
    kept.body.clear();
    save(kept);
}

void ProofingForm::albumLoaded()
{
    clear();
    if (appContext().currentProject && appContext().currentProject())
        GalvoAccount::instance().PopulateGalvoData(true);
}
