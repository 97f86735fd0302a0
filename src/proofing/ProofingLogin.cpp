#include "proofing/ProofingLogin.h"

#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "app/PasswordCipher.h"
#include "app/SettingsSource.h"
#include "prefs/Preferences.h"

#include <QStringList>

namespace {
QString storedValue(const QString& key)
{
    Preferences* prefs = appContext().prefs;
    return prefs ? prefs->getValue(key).toString() : QString();
}
} // namespace

namespace {
// A login typed in this run whose password could not be kept: used until
// the program ends (GUI thread only, as the sign-in is).
ProofingLogin::Stored& forThisRun()
{
    static ProofingLogin::Stored login;
    return login;
}
} // namespace

ProofingLogin::Stored ProofingLogin::stored()
{
    Stored login;
    login.password = Globals::PWencryption(storedValue(QStringLiteral("galvoAdminPassword")), QStringLiteral("decrypt"));
    // The address is read only when there is a password.
    if (!login.password.isEmpty())
        login.email = storedValue(QStringLiteral("galvoAdminEmail"));
    else if (forThisRun().complete() && forThisRun().email == storedValue(QStringLiteral("galvoAdminEmail")))
        login = forThisRun();
    return login;
}

bool ProofingLogin::store(const QString& email, const QString& password, QString* problem)
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return false;
    QString enciphered;
    QString notKept;
    try {
        enciphered = Globals::PWencryption(password, QStringLiteral("encrypt"));
    } catch (const FolvaneException& error) {
        notKept = error.message();
    }
    // Held for the run whatever the store keeps: a save that fails, or a
    // password that cannot be enciphered, ends no sign-in.
    forThisRun() = {email, password};
    prefs->setValue(QStringLiteral("galvoAdminEmail"), email);
    // An earlier password is not left to stand for this one.
    prefs->setValue(QStringLiteral("galvoAdminPassword"), enciphered);
    const bool saved = prefs->save();
    if (notKept.isEmpty() && !saved)
        notKept = prefs->lastSaveProblem();
    if (problem)
        *problem = notKept;
    return notKept.isEmpty() && saved;
}

QString ProofingLogin::loginLink(qint64 adminId)
{
    QString site = SettingsSource::instance().value(QStringLiteral("proofingSiteAddress"));
    while (site.endsWith(u'/'))
        site.chop(1);
    QString link = site + QStringLiteral("/login");
    if (adminId > 0)
        link += QStringLiteral("?c=") + QString::number(adminId, 16).toUpper();
    return link;
}

QString ProofingLogin::parsePHPresult(const QString& text, const QString& begin, const QString& end)
{
    if (begin.isEmpty() && end.isEmpty())
        return QString();
    // An empty begin marker cannot be found once: nothing stands after it.
    if (begin.isEmpty())
        return QString();
    const QStringList around = text.split(begin, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (around.size() != 2)
        return QString();
    const QString after = around.at(1);
    if (end.isEmpty())
        return after;
    const QStringList pieces = after.split(end, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    return pieces.size() == 2 ? pieces.at(0) : QString();
}
