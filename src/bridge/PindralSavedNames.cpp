// The sibling store's saved name lists and its file-name sequence number.
#include "bridge/PindralPreferences.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "model/LeadingNumber.h"
#include "prefs/Preferences.h"

QStringList PindralPreferences::namesBetween(const QString& prefix, const QString& suffix) const
{
    QStringList names;
    for (const QString& key : preferenceItemNamesList) {
        if (!key.startsWith(prefix, Qt::CaseInsensitive) || !key.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        // "twitter_description" passes both tests with one underscore
        // serving prefix and suffix: its name is empty, never read from
        // outside the key.
        const qsizetype length = key.size() - prefix.size() - suffix.size();
        names.append(length > 0 ? key.mid(prefix.size(), length) : QString());
    }
    return names;
}

QStringList PindralPreferences::getSavedBlogNames() const
{
    return namesBetween(QStringLiteral("blog"), QStringLiteral("description"));
}

QStringList PindralPreferences::getSavedGalleryNames() const
{
    return namesBetween(QStringLiteral("gallery"), QStringLiteral("description"));
}

QStringList PindralPreferences::getSavedHyperLinks() const
{
    return namesBetween(QStringLiteral("hyperlink"), QStringLiteral("tag"));
}

QStringList PindralPreferences::getSavedTwitterAccounts() const
{
    return namesBetween(QStringLiteral("twitter_"), QStringLiteral("_description"));
}

qint64 PindralPreferences::getSequenceNumber() const
{
    const Preferences* prefs = appContext().prefs;
    const auto option = [prefs](const char* key) {
        if (!prefs)
            throw NilObjectException(QStringLiteral("The preference store is not open"));
        return prefs->getValue(QLatin1String(key)).toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    };
    const QString today = appContext().today.date().toString(QStringLiteral("yyyy-MM-dd"));
    const bool continues = getValue(QStringLiteral("sequenceDate")) == today || option("EnableCustomFilename1");
    if (!continues)
        return 1;
    qint64 number = leadingInteger(getValue(QStringLiteral("sequenceNumber")));
    if (number > 9999 && !option("PreserveFilename1")) {
        if (Answers::yesNo(QStringLiteral("The sequence number appended to filenames will now rollover and has the "
                                          "potential to overwrite files.  Do you want to continue?")))
            number = 1;
    }
    return number;
}
