#include "prefs/Preferences.h"
#include "PreferencesTestUtil.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cstdlib>

TEST_F(PreferencesTest, AuthorisationStateInMemoryNeverReachesTheStore)
{
    auto account = std::make_shared<GalleryObject>();
    account->setDescription("SmugMug");
    account->type = "SmugMug";
    account->thisOauth = std::make_shared<oAuth>();
    oAuth& o = *account->thisOauth;
    o.accessToken = "AT-1";
    o.accessTokenSecret = "ATS-1";
    o.expiry = 1700000000;
    o.requestToken = "REQTOKEN-77";
    o.requestTokenSecret = "REQSECRET-77";
    o.verificationCode = "VERIFY-77";
    o.redirect = "http://127.0.0.1:40000/cb";
    o.state = "STATE-77";
    o.pkceVerifier = "PKCE-77";
    (void)o.OauthRandomString(8);
    {
        Preferences prefs;
        prefs.setValueGallery(account);
        prefs.save();
    }
    const QByteArray file = readPrefsFile();
    for (const char* kept : {"REQTOKEN", "REQSECRET", "VERIFY-77", "40000", "STATE-77", "PKCE-77"})
        EXPECT_FALSE(file.contains(kept)) << kept;

    Preferences prefs;
    const GalleryObjectPtr back = prefs.getGallery("SmugMug");
    ASSERT_TRUE(back && back->thisOauth);
    EXPECT_EQ(back->thisOauth->accessToken, "AT-1");
    EXPECT_EQ(back->thisOauth->accessTokenSecret, "ATS-1");
    EXPECT_EQ(back->thisOauth->expiry, 1700000000);
    for (const QString& empty : {back->thisOauth->requestToken, back->thisOauth->requestTokenSecret,
                                 back->thisOauth->verificationCode, back->thisOauth->redirect,
                                 back->thisOauth->state, back->thisOauth->pkceVerifier})
        EXPECT_TRUE(empty.isEmpty());
}

TEST(OAuthRecord, TimeStampIsWholeUtcSecondsWhateverTheZone)
{
    const QByteArray savedTz = qgetenv("TZ");
    qputenv("TZ", "Pacific/Kiritimati");
    tzset();
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QString stamp = oAuth::MakeTimeStamp();
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    qputenv("TZ", savedTz);
    tzset();
    EXPECT_TRUE(QRegularExpression("^[1-9][0-9]*$").match(stamp).hasMatch()) << qPrintable(stamp);
    EXPECT_GE(stamp.toLongLong(), before);
    EXPECT_LE(stamp.toLongLong(), after);

    oAuth::setClock([] { return qint64(1234567890); });
    EXPECT_EQ(oAuth::MakeTimeStamp(), "1234567890");
    oAuth::setClock({});
    EXPECT_NE(oAuth::MakeTimeStamp(), "1234567890");
}

TEST(OAuthRecord, NonceLengthAlphabetAndSeparateGenerators)
{
    oAuth a;
    oAuth b;
    for (qint64 count : {qint64(0), qint64(-5), qint64(1), qint64(32)}) {
        const QString nonce = a.OauthRandomString(count);
        EXPECT_EQ(nonce.size(), count < 1 ? 1 : count);
        EXPECT_TRUE(QRegularExpression("^[0-9a-z]+$").match(nonce).hasMatch()) << qPrintable(nonce);
    }
    // Each record has its own generator seeded apart: the first draws of two
    // fresh records differ, and a copy does not repeat its original.
    EXPECT_NE(a.OauthRandomString(32), b.OauthRandomString(32));
    oAuth copy = a;
    EXPECT_NE(copy.OauthRandomString(32), a.OauthRandomString(32));
}

TEST(OAuthRecord, DigitsComeOutAtTheirShareOfTheDrawRule)
{
    // A digit comes from first draws 58..79: 22 of 75 codes. Over 75,000
    // characters that is 22,000 digits; four standard deviations is ~500.
    oAuth o;
    const QString text = o.OauthRandomString(75000);
    int digits = 0;
    QHash<QChar, int> perLetter;
    for (QChar c : text) {
        if (c.isDigit())
            ++digits;
        else
            ++perLetter[c];
    }
    EXPECT_NEAR(digits, 22000, 500);
    EXPECT_EQ(perLetter.size(), 26);
    // Letters: 53/75 share over 26 letters, ~2038 each.
    for (auto it = perLetter.cbegin(); it != perLetter.cend(); ++it)
        EXPECT_NEAR(it.value(), 2038, 250) << QString(it.key()).toStdString();
}

TEST(OAuthRecord, LoggedOffCountsAsNoToken)
{
    oAuth o;
    EXPECT_TRUE(o.hasNoToken());
    o.accessToken = "LoggedOff";
    EXPECT_TRUE(o.hasNoToken());
    o.accessToken = "tok";
    EXPECT_FALSE(o.hasNoToken());
}
