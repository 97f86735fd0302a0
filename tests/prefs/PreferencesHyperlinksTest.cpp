#include "prefs/Preferences.h"
#include "PreferencesTestUtil.h"
#include "support/ScriptedAnswers.h"

#include "app/AppContext.h"

#include <QDate>

TEST_F(PreferencesTest, HyperlinksKeepTheFirstValue)
{
    Preferences prefs;
    prefs.setValueHyperlink("https://one.example", "Blog");
    prefs.setValueHyperlink("https://two.example", "blog");
    EXPECT_EQ(prefs.getValueHyperlink("BLOG"), "https://one.example");
    prefs.setValue("HYPERLINKtag", "https://bare.example");
    prefs.setValue("hyperlinkEmpty", "x"); // no "tag" ending
    prefs.setValue("hyperlinkSpacetag", "   ");
    prefs.setValueHyperlink("https://space.example", "Space"); // blank reads as empty: replaced
    EXPECT_EQ(prefs.getSavedHyperLinks(), QStringList({"Blog", "", "Space"}));
    EXPECT_EQ(prefs.getValueHyperlink("Space"), "https://space.example");
    EXPECT_EQ(prefs.getValueHyperlink("missing"), "");
}

TEST_F(PreferencesTest, SequenceNumberByDayAndRollover)
{
    Preferences prefs;
    ScriptedAnswers answers;
    EXPECT_EQ(prefs.getSequenceNumber(), 1); // nothing stored

    prefs.setValue("EnableCustomFilename1", "TRUE");
    EXPECT_EQ(prefs.getSequenceNumber(), 0);

    prefs.setValue("EnableCustomFilename1", "false");
    prefs.setValue("sequenceNumber", 9999);
    EXPECT_EQ(prefs.getSequenceNumber(), 1); // another day
    prefs.setValue("sequenceDate", appContext().today.date().toString("yyyy-MM-dd"));
    EXPECT_EQ(prefs.getSequenceNumber(), 9999);
    EXPECT_TRUE(answers.asked().isEmpty());

    prefs.setValue("sequenceNumber", 10000);
    answers.pushYes();
    EXPECT_EQ(prefs.getSequenceNumber(), 1);
    answers.pushNo();
    EXPECT_EQ(prefs.getSequenceNumber(), 10000);
    ASSERT_EQ(answers.asked().size(), 2);
    EXPECT_EQ(answers.asked().at(0).kind, Question::Kind::YesNo);
    EXPECT_TRUE(answers.asked().at(0).text.startsWith("The sequence number appended to filenames will now rollover"));
    EXPECT_EQ(prefs.getValue("sequenceNumber").toInt(), 10000); // nothing stored

    prefs.setValue("PreserveFilename1", "true");
    EXPECT_EQ(prefs.getSequenceNumber(), 10000);
    EXPECT_EQ(answers.asked().size(), 2);
}
