#include "prefs/Preferences.h"
#include "PreferencesTestUtil.h"

#include "app/CipherKey.h"
#include "app/PasswordCipher.h"
#include "app/SecretFolder.h"
#include "app/SettingsSource.h"
#include "prefs/PreferenceFileFormat.h"

#include "support/ScriptedAnswers.h"
#include "support/NoSafePlaceForAKey.h"

#include <QDir>
#include <QHash>
#include <sys/stat.h>

namespace {
GalleryObjectPtr account(const QString& description, const QString& type)
{
    auto g = std::make_shared<GalleryObject>();
    g->setDescription(description);
    g->type = type;
    g->username = "me@example.com";
    g->password = "  pa55 word ";
    return g;
}
} // namespace

TEST_F(PreferencesTest, GalleryAccountRoundTripKeepsSecretsEnciphered)
{
    auto smug = account(" SmugMug ", "SmugMug");
    smug->thisOauth = std::make_shared<oAuth>();
    smug->thisOauth->accessToken = "ACCESS-token-123";
    smug->thisOauth->accessTokenSecret = "REFRESH-secret-456";
    smug->thisOauth->expiry = 1893456000;
    {
        Preferences prefs;
        prefs.setValueGallery(smug);
        EXPECT_EQ(prefs.preferenceItemNamesList(),
                  QStringList({"gallerySmugMugdescription", "gallerySmugMuguser", "gallerySmugMugpassword",
                               "gallerySmugMugtype", "gallerySmugMugat", "gallerySmugMugats", "gallerySmugMugexpiry"}));
        prefs.save();
    }
    const QByteArray file = readPrefsFile();
    for (const char* secret : {"pa55", "ACCESS-token-123", "REFRESH-secret-456"})
        EXPECT_FALSE(file.contains(secret)) << secret;

    Preferences prefs;
    const GalleryObjectPtr back = prefs.getGallery("smugmug");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->description(), "SmugMug");
    EXPECT_EQ(back->username, "me@example.com");
    EXPECT_EQ(back->password, "pa55 word");
    EXPECT_EQ(back->type, "SmugMug");
    EXPECT_EQ(back->url, "");
    ASSERT_TRUE(back->thisOauth);
    EXPECT_EQ(back->thisOauth->accessToken, "ACCESS-token-123");
    EXPECT_EQ(back->thisOauth->accessTokenSecret, "REFRESH-secret-456");
    EXPECT_EQ(back->thisOauth->expiry, 1893456000);
    EXPECT_EQ(back->thisOauth->requestPermissions, "");
    EXPECT_EQ(prefs.getSavedGalleryNames(), QStringList{"SmugMug"});
    EXPECT_FALSE(prefs.getGallery(" SmugMug ")); // keys use the trimmed description
}

TEST_F(PreferencesTest, GalleryAccountsPerService)
{
    Preferences prefs;
    EXPECT_TRUE(prefs.getSavedGalleryNames().isEmpty());
    prefs.setValueGallery(nullptr);

    auto zen = account("Zenfolio", "zenfolio");
    zen->url = "https://elsewhere.example";
    prefs.setValueGallery(zen);
    EXPECT_TRUE(prefs.getGallery("Zenfolio")->url.endsWith("/api/1.8/zfapi.asmx"));
    EXPECT_EQ(prefs.getGallery("Zenfolio")->thisOauth->expiry, 0);

    auto proof = account("ShootProof", "ShootProof");
    prefs.setValueGallery(proof);
    EXPECT_EQ(prefs.getGallery("ShootProof")->thisOauth->requestPermissions.split(' ').size(), 6);

    // No OAuth record: earlier tokens stay.
    prefs.setValue("galleryShootProofat", "legacy-plain-token");
    prefs.setValueGallery(proof);
    EXPECT_EQ(prefs.getGallery("ShootProof")->thisOauth->accessToken, "legacy-plain-token");

    auto unnamed = account("", "Pass");
    prefs.setValueGallery(unnamed);
    EXPECT_EQ(prefs.getSavedGalleryNames(), QStringList({"Zenfolio", "ShootProof", ""}));
    EXPECT_FALSE(prefs.getGallery(""));

    prefs.setValue("galleryZenfoliomanualPIN", "1234");
    prefs.DeleteGallery(zen);
    EXPECT_FALSE(prefs.getGallery("Zenfolio"));
    EXPECT_EQ(prefs.getSavedGalleryNames(), QStringList({"ShootProof", ""}));
    EXPECT_FALSE(prefs.preferenceItemNamesList().contains("galleryZenfoliomanualPIN"));
}

TEST_F(PreferencesTest, SecretsStoredUnderTheShippedKeyAreReadAndRenewedAtTheNextSave)
{
    // A preferences file of an earlier version: every secret under the key
    // that shipped with every copy of the program.
    const QByteArray shipped = SettingsSource::instance().value("passwordCipherKey").toUtf8();
    ASSERT_FALSE(shipped.isEmpty());
    const QList<std::pair<QString, QString>> secrets{{"galleryZen Mainpassword", "pa55 word"},
                                                     {"galleryZen Mainat", "ACCESS-token-123"},
                                                     {"galleryZen Mainats", "REFRESH-secret-456"},
                                                     {"galvoAdminPassword", "admin-pw"}};
    QList<PreferenceFileFormat::Record> records{{"galleryZen Maindescription", "Zen Main"},
                                                {"galleryZen Maintype", "Zenfolio"}};
    for (const auto& [key, plain] : secrets)
        records.append({key, Globals::PWencryption(plain, "encrypt", shipped)});
    writePrefsFile(PreferenceFileFormat::serialize(records));

    {
        Preferences prefs;
        const GalleryObjectPtr zen = prefs.getGallery("Zen Main");
        ASSERT_TRUE(zen);
        EXPECT_EQ(zen->password, "pa55 word");
        EXPECT_EQ(zen->thisOauth->accessToken, "ACCESS-token-123");
        EXPECT_EQ(zen->thisOauth->accessTokenSecret, "REFRESH-secret-456");
        ASSERT_TRUE(prefs.save());
    }

    QHash<QString, QString> stored;
    for (const auto& record : PreferenceFileFormat::parse(QString::fromUtf8(readPrefsFile())))
        stored.insert(record.key, record.value);
    for (const auto& [key, plain] : secrets) {
        EXPECT_NE(Globals::PWencryption(stored.value(key), "decrypt", shipped), plain) << key.toStdString();
        EXPECT_EQ(Globals::PWencryption(stored.value(key), "decrypt"), plain) << key.toStdString();
    }
}

// Where no cipher key can be kept anywhere safe (no keyring, and both the
// configuration folder and the secrets' own folder open to others), a
// gallery account's secrets are not kept, the photographer is told why
// once, and nothing ends.
TEST_F(PreferencesTest, AGallerySecretThatCannotBeKeptIsToldAndEndsNothing)
{
    ASSERT_NO_FATAL_FAILURE(leaveNoSafePlaceForAKey(home));
    const QString data = SecretFolder::privateFolderPath();
    ScriptedAnswers answers;
    {
        Preferences prefs;
        EXPECT_NO_THROW(prefs.setValueGallery(account("SmugMug", "SmugMug")));
        EXPECT_NO_THROW(prefs.setValueGallery(account("Zenfolio", "Zenfolio")));
        EXPECT_TRUE(prefs.getValue("gallerySmugMugpassword").toString().isEmpty()) << "nothing kept in the clear";
        EXPECT_EQ(prefs.getValue("gallerySmugMuguser").toString(), "me@example.com");
    }
    const QStringList told = answers.askedTexts();
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_TRUE(told[0].startsWith("Folvane could not keep your gallery password and sign-in in your settings, as "
                                   "the password cipher key can be kept neither")
                && told[0].contains(data + " is open to other users"))
        << told[0].toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(home.folvaneConfigDir()).constData(), 0700), 0);
    CipherKey::setKeyring(nullptr);
}
