#include "app/PreferenceMigration.h"

#include <QColor>
#include <QMap>
#include <gtest/gtest.h>

namespace {
class MemoryStore : public MigrationStore {
public:
    QMap<QString, QVariant> values; // keys in lower case
    QList<SeedEmailTemplate> templates;
    QString getValue(const QString& key) const override { return values.value(key.toLower()).toString(); }
    void setValue(const QString& key, const QVariant& value) override { values[key.toLower()] = value; }
    void setValueEmailTemplate(const SeedEmailTemplate& t) override { templates << t; }
    QString text(const char* key) const { return getValue(key); }
};

MemoryStore storeAt(const char* version)
{
    MemoryStore s;
    if (version)
        s.setValue("version", QString(version));
    return s;
}
} // namespace

TEST(PreferenceMigrationTest, VersionForm)
{
    EXPECT_EQ(PreferenceMigration::versionForm(2, 1, 4), "214");
    EXPECT_EQ(PreferenceMigration::versionForm(2, 10, 3), "2103");
    EXPECT_EQ(PreferenceMigration::versionForm(1, 0, 1), "101");
}

TEST(PreferenceMigrationTest, FreshStoreGetsEveryDefault)
{
    MemoryStore s = storeAt(nullptr);
    PreferenceMigration::migrate(s, "214");
    EXPECT_EQ(s.text("sharpenBasic"), "true");
    EXPECT_EQ(s.values["sharpenexpertradius1"], QVariant(20000));
    EXPECT_EQ(s.text("colorProfile"), "sRGB - Relative Colormetric");
    EXPECT_EQ(s.text("mixitup"), "New ( cycle possible designs )");
    EXPECT_EQ(s.text("safeGuidesUnits"), "inches");
    EXPECT_EQ(s.text("zeelas"), "spreads");
    EXPECT_EQ(s.values["backgroundcolordefault"].value<QColor>(), QColor(255, 255, 255, 255));
    EXPECT_EQ(s.values["margincolordefault"].value<QColor>().alpha(), 0);
    EXPECT_EQ(s.text("gutterTrimUnits"), "mm");
    EXPECT_EQ(s.values["startrightendleft"], QVariant(false));
    EXPECT_EQ(s.text("version"), "214");
    ASSERT_EQ(s.templates.size(), 3);
    EXPECT_EQ(s.templates[0].name, "New Album Email Template");
    EXPECT_EQ(s.templates[0].subject, "Your album is ready to view!");
    EXPECT_TRUE(s.templates[0].body.startsWith("Hi <<CLIENT_NAME>>,\n\nYour album has been designed"));
    EXPECT_TRUE(s.templates[0].body.endsWith("Cheers,\n<<PHOTOGRAPHER_NAME>>\n"));
    EXPECT_TRUE(s.templates[1].body.contains("Your album has been updated and is ready for you to view. Please click <<LOGIN_LINK>> and log in with your details below.  \n"));
    EXPECT_EQ(s.templates[2].name, "What you *want* to say (sometimes) but can't");
    EXPECT_TRUE(s.templates[2].body.contains("4. I've \"zipped\" the best man's fly"));
    EXPECT_EQ(s.templates[2].body.count('\n'), 16);
}

TEST(PreferenceMigrationTest, BlocksRunStrictlyBelowTheirThresholds)
{
    struct Case { const char* version; bool b101, b115, b122, b131, b200, b205; };
    const Case cases[] = {{"100", 1, 1, 1, 1, 1, 1}, {"101", 0, 1, 1, 1, 1, 1}, {"130", 0, 0, 0, 1, 1, 1},
                          {"131", 0, 0, 0, 0, 1, 1}, {"199", 0, 0, 0, 0, 1, 1}, {"204", 0, 0, 0, 0, 0, 1},
                          {"210", 0, 0, 0, 0, 0, 0}, {"2103", 0, 0, 0, 0, 0, 0},
                          // beyond every whole number: held at the nearest end
                          {"2e41", 0, 0, 0, 0, 0, 0}, {"-2e41", 1, 1, 1, 1, 1, 1}};
    for (const Case& c : cases) {
        MemoryStore s = storeAt(c.version);
        PreferenceMigration::migrate(s, "214");
        EXPECT_EQ(s.values.contains("sharpenbasic"), c.b101) << c.version;
        EXPECT_EQ(s.values.contains("colorprofile"), c.b115) << c.version;
        EXPECT_EQ(s.values.contains("mixitup"), c.b122) << c.version;
        EXPECT_EQ(s.values.contains("safeguideson"), c.b131) << c.version;
        EXPECT_EQ(s.values.contains("margindefault"), c.b200) << c.version;
        EXPECT_EQ(s.templates.size(), c.b200 ? 3 : 0) << c.version;
        EXPECT_EQ(s.values.contains("guttertrimvalue"), c.b205) << c.version;
        EXPECT_EQ(s.text("version"), "214");
    }
}

TEST(PreferenceMigrationTest, UserValuesChangeOnlyWhenTheirBlockRuns)
{
    MemoryStore s = storeAt("199");
    s.setValue("marginDefault", QString("12"));
    PreferenceMigration::migrate(s, "214");
    EXPECT_EQ(s.text("marginDefault"), "30");

    MemoryStore newer = storeAt("210");
    newer.setValue("marginDefault", QString("12"));
    PreferenceMigration::migrate(newer, "214");
    EXPECT_EQ(newer.text("marginDefault"), "12");
}

TEST(PreferenceMigrationTest, EveryStartAdjustsOutputFormAndGutterTrim)
{
    // Below 214 and not mixed: startrightendleft is set false.
    MemoryStore s210 = storeAt("210");
    s210.setValue("startrightendleft", true);
    PreferenceMigration::migrate(s210, "214");
    EXPECT_EQ(s210.values["startrightendleft"], QVariant(false));

    // 214 or more: left alone unless mixed.
    MemoryStore s214 = storeAt("214");
    s214.setValue("startrightendleft", true);
    PreferenceMigration::migrate(s214, "214");
    EXPECT_EQ(s214.values["startrightendleft"], QVariant(true));

    MemoryStore mixed = storeAt("214");
    mixed.setValue("zeelas", QString("MiXeD"));
    PreferenceMigration::migrate(mixed, "214");
    EXPECT_EQ(mixed.text("zeelas"), "spreads");
    EXPECT_EQ(mixed.values["startrightendleft"], QVariant(true));

    // Below 200 block 200 resets "mixed" first.
    MemoryStore oldMixed = storeAt("150");
    oldMixed.setValue("zeelas", QString("mixed"));
    PreferenceMigration::migrate(oldMixed, "214");
    EXPECT_EQ(oldMixed.values["startrightendleft"], QVariant(false));

    MemoryStore gutter = storeAt("205");
    gutter.setValue("centerToGutter", QString("TRUE"));
    gutter.setValue("gutterTrimOn", QString("false"));
    PreferenceMigration::migrate(gutter, "214");
    EXPECT_EQ(gutter.text("gutterTrimOn"), "true");

    MemoryStore oldGutter = storeAt("204");
    oldGutter.setValue("centerToGutter", QString("true"));
    PreferenceMigration::migrate(oldGutter, "214");
    EXPECT_EQ(oldGutter.text("centerToGutter"), "false");
    EXPECT_EQ(oldGutter.text("gutterTrimOn"), "false");
}
