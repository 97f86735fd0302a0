#include "proofing/ProofingLogin.h"

#include "app/AppContext.h"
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

ProofingLogin::Stored ProofingLogin::stored()
{
    Stored login;
    login.password = Globals::PWencryption(storedValue(QStringLiteral("galvoAdminPassword")), QStringLiteral("decrypt"));
    // The address is read only when there is a password.
    if (!login.password.isEmpty())
        login.email = storedValue(QStringLiteral("galvoAdminEmail"));
    return login;
}

bool ProofingLogin::store(const QString& email, const QString& password)
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return false;
    prefs->setValue(QStringLiteral("galvoAdminEmail"), email);
    prefs->setValue(QStringLiteral("galvoAdminPassword"), Globals::PWencryption(password, QStringLiteral("encrypt")));
    return prefs->save();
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
