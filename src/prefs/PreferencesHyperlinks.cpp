// Named hyperlinks ("hyperlink" + name + "tag") and the running number that
// is appended to file names.
#include "prefs/Preferences.h"

#include "app/Answers.h"
#include "app/AppContext.h"

#include <QDate>

namespace {
bool isOn(const QString& setting)
{
    return setting.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
} // namespace

QStringList Preferences::getSavedHyperLinks() const
{
    QMutexLocker lock(&m_mutex);
    QStringList names;
    for (const QString& key : std::as_const(m_keys))
        if (key.size() >= 12 && key.startsWith(QLatin1String("hyperlink"), Qt::CaseInsensitive)
            && key.endsWith(QLatin1String("tag"), Qt::CaseInsensitive))
            names.append(key.mid(9, key.size() - 12));
    return names;
}

QString Preferences::getValueHyperlink(const QString& name) const
{
    return valueText(QStringLiteral("hyperlink") + name + QStringLiteral("tag"));
}

void Preferences::setValueHyperlink(const QString& value, const QString& name)
{
    QMutexLocker lock(&m_mutex);
    const QString key = QStringLiteral("hyperlink") + name + QStringLiteral("tag");
    if (valueText(key).isEmpty())
        setValue(key, value);
}

qint64 Preferences::getSequenceNumber() const
{
    qint64 number = 1;
    bool preserve = false;
    {
        QMutexLocker lock(&m_mutex);
        const QString today = appContext().today.date().toString(Qt::ISODate); // App.today
        const bool sameDay = valueText(QStringLiteral("sequenceDate")).compare(today, Qt::CaseInsensitive) == 0;
        const bool custom = isOn(valueText(QStringLiteral("EnableCustomFilename1")));
        if (sameDay || custom)
            number = valueText(QStringLiteral("sequenceNumber")).toLongLong();
        preserve = isOn(valueText(QStringLiteral("PreserveFilename1")));
    }
    // Asked without holding the store: the question waits for the user.
    if (number > 9999 && !preserve
        && Answers::yesNo(QStringLiteral("The sequence number appended to filenames will now rollover and has "
                                         "the potential to overwrite files.  Do you want to continue?")))
        number = 1;
    return number;
}
