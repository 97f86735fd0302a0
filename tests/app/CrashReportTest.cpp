#include "app/CrashReport.h"

#include <gtest/gtest.h>

using namespace CrashReport;

TEST(CrashReportTest, OperatingSystemNames)
{
    EXPECT_EQ(operatingSystemText("macos", "", "10.7.5", ""), "Mac OSX Lion 10.7.5");
    EXPECT_EQ(operatingSystemText("osx", "", "10.0.4", ""), "Mac OSX Chetaah 10.0.4");
    EXPECT_EQ(operatingSystemText("macos", "", "10.15.7", ""), "Mac OSX 10.15.7");
    EXPECT_EQ(operatingSystemText("macos", "", "12.1", ""), "Mac OS 12.1.0");
    EXPECT_EQ(operatingSystemText("debian", "Debian GNU/Linux 12 (bookworm)", "12", "6.1.0"),
              "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0)");
}

TEST(CrashReportTest, ReportLinesInOrder)
{
    EXPECT_EQ(versionTag(3, 0, 12), "VQ Crashlog Version: 3.012");
    EXPECT_EQ(versionTag(2, 1, 4), "VQ Crashlog Version: 2.14");

    Details d;
    d.when = QDateTime(QDate(2023, 5, 4), QTime(14, 3, 27));
    d.kind = "NilObjectException";
    d.message = "";
    d.operatingSystem = "Linux";
    d.longVersion = "2.1.4";
    d.buildDate = "2023-05-01 10:00:00";
    EXPECT_EQ(reportText(d),
              "Date: 2023-05-04 14:03:27\nError NilObjectException occured.\n\n\nSystem Information:\n"
              "Operating System Linux\nRerod Version 2.1.4\nBuild Date 2023-05-01 10:00:00\n\nCall Stack:\n");
    d.callStack = QStringList{"frame one", "frame two"};
    EXPECT_TRUE(reportText(d).endsWith("Call Stack:\nframe one\nframe two\n"));
}

TEST(CrashReportTest, SecretsAreFoundByRule)
{
    for (const char* key : {"galvoAdminPassword", "GalvoClientPassword", "gallerySmugMug Mainpassword",
                            "gallerySmugMug Mainat", "gallerySmugMug Mainats", "dropboxToken", "oauthTokenSecret",
                            "clientPIN", "pinCode", "Pin", "passcode", "smtpPasswd"})
        EXPECT_TRUE(isSecretKey(key)) << key;
    for (const char* key : {"version", "appLocation", "sharpenBasic", "startrightendleft", "shipping",
                            "spinnerStyle", "colorProfile", "galleryMainurl", "GalvoClientEmail"})
        EXPECT_FALSE(isSecretKey(key)) << key;
}

TEST(CrashReportTest, RedactionEmptiesSecretValuesAndKeepsEverythingElse)
{
    const QByteArray file =
        "<PreferenceItem>version<PreferenceValue>214\n"
        "<PreferenceItem>galvoAdminPassword<PreferenceValue>U2FsdGVk\n"
        "<PreferenceItem>GalvoClientPassword<PreferenceValue>letmein\r\n"
        "<PreferenceItem>galleryZen Mainpassword<PreferenceValue>abc\n"
        "<PreferenceItem>galleryZen Mainat<PreferenceValue>tok1\n"
        "<PreferenceItem>galleryZen Mainats<PreferenceValue>tok2\n"
        "<PreferenceItem>zeelas<PreferenceValue>spreads\n"
        "<PreferenceItem>apiToken<PreferenceValue>last";
    EXPECT_EQ(redactPreferences(file),
              "<PreferenceItem>version<PreferenceValue>214\n"
              "<PreferenceItem>galvoAdminPassword<PreferenceValue>\n"
              "<PreferenceItem>GalvoClientPassword<PreferenceValue>\r\n"
              "<PreferenceItem>galleryZen Mainpassword<PreferenceValue>\n"
              "<PreferenceItem>galleryZen Mainat<PreferenceValue>\n"
              "<PreferenceItem>galleryZen Mainats<PreferenceValue>\n"
              "<PreferenceItem>zeelas<PreferenceValue>spreads\n"
              "<PreferenceItem>apiToken<PreferenceValue>");
}

TEST(CrashReportTest, FormFieldsInOrderWithSettings)
{
    qputenv("FOLVANE_SETTING_CRASHREPORTTOEMAIL", "support@maker.test");
    qputenv("FOLVANE_SETTING_CRASHREPORTFROMEMAIL", "crash@maker.test");
    qputenv("FOLVANE_SETTING_RELAYACCESSVALUE", "abcdefghij");
    qputenv("FOLVANE_SETTING_SERVERADDRESS", "https://maker.test/");

    const Form withAttach = buildForm("VQ Crashlog Version: 2.14", "Date: x\n", QString("QUJD"));
    QStringList names;
    for (const auto& f : withAttach)
        names << f.first;
    EXPECT_EQ(names, (QStringList{"to_email", "testing", "subject", "body", "from_email", "attach"}));
    EXPECT_EQ(withAttach[0].second, "support@maker.test");
    EXPECT_EQ(withAttach[1].second, "abcdefghij");
    EXPECT_EQ(withAttach[2].second, "VQ Crashlog Version: 2.14");
    EXPECT_EQ(withAttach[3].second, "VQ Crashlog Version: 2.14\nDate: x\n");
    EXPECT_EQ(withAttach[4].second, "crash@maker.test");
    EXPECT_EQ(withAttach[5].second, "QUJD");
    EXPECT_EQ(buildForm("t", "r", std::nullopt).size(), 5);
    EXPECT_EQ(relayUrl(), "https://maker.test/crm_scripts/common/emailthebizness.php");

    for (const char* v : {"FOLVANE_SETTING_CRASHREPORTTOEMAIL", "FOLVANE_SETTING_CRASHREPORTFROMEMAIL",
                          "FOLVANE_SETTING_RELAYACCESSVALUE", "FOLVANE_SETTING_SERVERADDRESS"})
        qunsetenv(v);
}

TEST(CrashReportTest, ReportsTravelOverHttpsOrToTheLoopbackOnly)
{
    EXPECT_TRUE(isAcceptableRelay("https://maker.test/crm_scripts/common/emailthebizness.php"));
    EXPECT_TRUE(isAcceptableRelay("http://127.0.0.1:4711/crm_scripts/common/emailthebizness.php"));
    EXPECT_FALSE(isAcceptableRelay("http://maker.test/crm_scripts/common/emailthebizness.php"));
    EXPECT_FALSE(isAcceptableRelay("/crm_scripts/common/emailthebizness.php")); // no server set
}
