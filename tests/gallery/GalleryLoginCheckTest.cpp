// The login check of every service against a fixed clock: which renewal
// runs, the answer, the dropped token and the message.
#include "gallery/GalleryLoginCheck.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
constexpr qint64 kNow = 1800000000;

struct Case {
    const char* service;
    const char* token;
    qint64 expiry;
    const char* renewalGives; // the token a renewal leaves; nullptr: the renewal leaves none
    bool expected;
    const char* calls;   // the renewals run, in order
    bool tokenDropped;   // the stored token was emptied before the renewal
};

class GalleryLoginCheckTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { oAuth::setClock([] { return kNow; }); }
    void TearDown() override { oAuth::setClock({}); }
};

TEST_P(GalleryLoginCheckTest, AnswersAndRenewsByService)
{
    const Case c = GetParam();
    auto account = std::make_shared<GalleryObject>();
    account->type = QString::fromLatin1(c.service);
    account->thisOauth = std::make_shared<oAuth>();
    account->thisOauth->accessToken = QString::fromLatin1(c.token);
    account->thisOauth->expiry = c.expiry;

    QStringList calls;
    QStringList messages;
    int stores = 0;
    bool droppedBeforeRenewal = false;
    auto renew = [&](const char* name) {
        return [&, name] {
            calls << QString::fromLatin1(name);
            droppedBeforeRenewal = account->thisOauth->accessToken.isEmpty();
            account->thisOauth->accessToken = c.renewalGives ? QString::fromLatin1(c.renewalGives) : QString();
        };
    };
    GalleryLoginCheck::Renewals r;
    r.signIn = renew("signIn");
    r.refresh = renew("refresh");
    r.authorise = renew("authorise");
    r.store = [&](const GalleryObjectPtr&) { ++stores; };
    r.message = [&](const QString& text) { messages << text; };

    EXPECT_EQ(GalleryLoginCheck::check(account, true, r), c.expected);
    EXPECT_EQ(calls.join(','), QString::fromLatin1(c.calls));
    if (!calls.isEmpty()) {
        EXPECT_EQ(droppedBeforeRenewal, c.tokenDropped);
    }
    const bool renewedAndFailed = !calls.isEmpty() && !c.expected && QString::fromLatin1(c.calls) != "authorise";
    const bool smugMugFailed = QString::fromLatin1(c.service) == "SmugMug" && !c.expected;
    if (renewedAndFailed || smugMugFailed) {
        EXPECT_EQ(messages, QStringList{"Unable to Login to " + QString::fromLatin1(c.service)});
    } else {
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Services, GalleryLoginCheckTest,
    ::testing::Values(
        // Zenfolio: emptiness only; expiry 0 drops the token and signs in again.
        Case{"Zenfolio", "z", kNow, nullptr, true, "", false},           // expiry now: still in time
        Case{"Zenfolio", "z", kNow - 1, "z2", true, "signIn", true},     // one second late: lapsed
        Case{"Zenfolio", "z", kNow - 1, nullptr, false, "signIn", true}, // the new sign-in fails
        Case{"Zenfolio", "z", 0, "z2", true, "signIn", true},
        Case{"Zenfolio", "loggedoff", kNow + 60, nullptr, true, "", false},
        Case{"Zenfolio", "", kNow + 60, "z2", true, "signIn", true},
        // PhotoShelter: no usable token is false without a sign-in.
        Case{"PhotoShelter", "p", kNow, nullptr, true, "", false},
        Case{"PhotoShelter", "p", kNow - 1, "p2", true, "signIn", true},
        Case{"PhotoShelter", "p", kNow - 1, nullptr, false, "signIn", true},
        Case{"PhotoShelter", "p", 0, "p2", false, "", false},
        Case{"PhotoShelter", "loggedoff", kNow + 60, "p2", false, "", false},
        // ShootProof: no token opens the authorisation; a lapsed one is refreshed.
        Case{"ShootProof", "s", kNow, nullptr, true, "", false},
        Case{"ShootProof", "s", kNow - 1, "s2", true, "refresh", false},
        Case{"ShootProof", "s", kNow - 1, "s", true, "refresh", false}, // no answer: the old token stays
        Case{"ShootProof", "s", kNow - 1, nullptr, false, "refresh", false},
        Case{"ShootProof", "s", 0, "s2", false, "authorise", true},
        // SmugMug: never lapses.
        Case{"SmugMug", "m", 1, nullptr, true, "", false},
        Case{"SmugMug", "", 0, "m2", true, "authorise", true},
        Case{"SmugMug", "loggedoff", 0, nullptr, false, "authorise", false},
        // Another service, in any letter case for the known ones.
        Case{"photoshelter", "p", kNow, nullptr, true, "", false},
        Case{"Pixieset", "x", kNow + 60, "x", false, "", false}));

TEST(GalleryLoginCheck, WithoutMessageNothingIsShownAndTheDroppedTokenIsStored)
{
    oAuth::setClock([] { return kNow; });
    auto account = std::make_shared<GalleryObject>();
    account->type = "PhotoShelter";
    account->thisOauth = std::make_shared<oAuth>();
    account->thisOauth->accessToken = "p";
    account->thisOauth->expiry = kNow - 1;
    QStringList messages;
    QStringList storedTokens;
    GalleryLoginCheck::Renewals r;
    r.signIn = [] {};
    r.store = [&](const GalleryObjectPtr& a) { storedTokens << a->thisOauth->accessToken + "@" + QString::number(a->thisOauth->expiry); };
    r.message = [&](const QString& text) { messages << text; };
    EXPECT_FALSE(GalleryLoginCheck::check(account, false, r));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(storedTokens, QStringList{"@0"});
    EXPECT_FALSE(GalleryLoginCheck::check(nullptr, true, r));
    oAuth::setClock({});
}
} // namespace
