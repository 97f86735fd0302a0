#pragma once
// Brings a preference store written by an older version up to date, gives a
// fresh one its defaults (no stored version counts as 0), seeds the client
// e-mail templates, and records the running version.
#include <QString>
#include <QVariant>

struct SeedEmailTemplate {
    QString name;
    QString subject;
    QString body; // lines each ended by "\n"
};

// The least a store must offer the migration.
class MigrationStore {
public:
    virtual ~MigrationStore() = default;
    virtual QString getValue(const QString& key) const = 0;
    // value: a text, a whole number (int), a boolean or a colour (QColor,
    // alpha as Qt counts it: 255 opaque).
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void setValueEmailTemplate(const SeedEmailTemplate& emailTemplate) = 0;
};

namespace PreferenceMigration {

// "214" for 2.1.4, "2103" for 2.10.3.
QString versionForm(int major, int minor, int fix);

// The three templates seeded for a store below 200, in their order.
QList<SeedEmailTemplate> seededTemplates();

// Runs the migration against the store; `runningVersion` is in version form.
void migrate(MigrationStore& store, const QString& runningVersion);

} // namespace PreferenceMigration
