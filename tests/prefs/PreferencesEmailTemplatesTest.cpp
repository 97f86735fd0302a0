#include "prefs/Preferences.h"
#include "PreferencesTestUtil.h"

TEST_F(PreferencesTest, EmailTemplateBodySurvivesExactlyAsBase64)
{
    EmailTemplate welcome;
    welcome.name = "Welcome";
    welcome.subject = "  Your album  ";
    welcome.cc = " studio@example.com ";
    welcome.body = QString::fromUtf8("\n\nHi <<CLIENT_NAME>>,\r\nΓειά σου 写真\n\n");
    {
        Preferences prefs;
        prefs.setValueEmailTemplate(welcome);
        prefs.save();
    }
    const QByteArray file = readPrefsFile();
    EXPECT_TRUE(file.contains("EmailTemplateWelcomebody<PreferenceValue>" + welcome.body.toUtf8().toBase64() + "\r"));

    Preferences prefs;
    const EmailTemplate back = prefs.getEmailTemplate("welcome");
    EXPECT_EQ(back.body, welcome.body);
    EXPECT_EQ(back.name, "Welcome");
    EXPECT_EQ(back.subject, "Your album");
    EXPECT_EQ(back.cc, "studio@example.com");
}

TEST_F(PreferencesTest, MissingEmailTemplateIsTheDefault)
{
    Preferences prefs;
    const EmailTemplate t = prefs.getEmailTemplate("nothing");
    EXPECT_EQ(t.body, EmailTemplate::defaultBody());
    EXPECT_TRUE(t.body.startsWith("Hi <<CLIENT_NAME>>,\n\nYour album has been updated"));
    EXPECT_EQ(t.name, "Untitled Email Template");
    EXPECT_EQ(t.subject, "View your album online");
    EXPECT_TRUE(t.cc.isEmpty());
}

TEST_F(PreferencesTest, EmailTemplatesListAndDelete)
{
    Preferences prefs;
    prefs.DeleteAllEmailTemplates(); // nothing to do
    for (const QString name : {"First", " Spaced ", "", "second"}) {
        EmailTemplate t;
        t.name = name;
        prefs.setValueEmailTemplate(t);
    }
    EmailTemplate again;
    again.name = "SECOND"; // same record as "second"
    again.subject = "later";
    prefs.setValueEmailTemplate(again);
    EXPECT_EQ(prefs.getSavedEmailTemplateNames(), QStringList({"First", " Spaced ", "", "second"}));
    EXPECT_EQ(prefs.getEmailTemplate("second").subject, "later");
    EXPECT_EQ(prefs.getEmailTemplate(" Spaced ").name, "Spaced");

    prefs.DeleteEmailTemplate("first");
    EXPECT_EQ(prefs.getSavedEmailTemplateNames(), QStringList({" Spaced ", "", "second"}));
    prefs.DeleteAllEmailTemplates();
    // The empty-named template cannot be removed by name.
    EXPECT_EQ(prefs.getSavedEmailTemplateNames(), QStringList{""});
}
