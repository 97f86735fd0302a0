#pragma once
// The proofing panel against the fake proofing service: a signed-in account,
// an open album, the main window as a recording stand-in, and the panel's
// sign-in road run to its end.
#include "support/Patience.h"
#include "app/AppContext.h"
#include "app/PasswordCipher.h"
#include "app/SettingsSource.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "net/HttpCURLSMBS.h"
#include "net/NetTestHelpers.h"
#include "prefs/Preferences.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/ProofingSetup.h"
#include "proofing/UnansweredWork.h"
#include "proofing/ui/CCKestrixUpload.h"
#include "proofing/ui/KestrixHost.h"
#include "support/FakeProofingServer.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <memory>

class RecordingKestrixHost : public KestrixHost {
public:
    FolvaneProject* currentProject() const override { return album; }
    ccZeel* editor() const override { return nullptr; }
    void showView(const QString& state) override { views << state; }
    FolvaneProject* album = nullptr;
    QStringList views;
};

class InMemoryPreferences : public Preferences {
public:
    bool save() override
    {
        ++saves;
        return true;
    }
    void saveBeside() override { save(); }
    int saves = 0;
};

class KestrixTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        proofing.pointProgramHere();
        anna = proofing.addAccount("anna@studio.test", "secret", "Anna");
        annasAlbum = proofing.addAlbum(anna, "Wedding on the Hill", "carl@client.test", "Carl", "rings");
        bertsAlbum = proofing.addAlbum(proofing.addAccount("bert@studio.test", "other"), "Portrait");
        m_savedPrefs = appContext().prefs;
        appContext().prefs = &prefs;
        appContext().currentProject = [this] { return album.get(); };
        ProofingHost host;
        host.isOnline = [] { return true; };
        Proofing::install(host);
        GalvoAccount::instance().signOut();
        UnansweredWork::clear(); // work a test before left unanswered is none of this one's
        panel = std::make_unique<CCKestrixUpload>();
        panel->wm = &host_;
        QObject::connect(panel.get(), &CCKestrixUpload::signInRequested, [this] { ++prompts; });
        QObject::connect(panel.get(), &CCKestrixUpload::closeRequested, [this] { ++closes; });
    }
    void TearDown() override
    {
        panel.reset();
        GalvoAccount::instance().signOut();
        Proofing::uninstall();
        appContext().currentProject = {};
        appContext().prefs = m_savedPrefs;
        GalvoRequests::setTimeLimitCap(0);
        for (const QString& line : proofing.settingsLines())
            qunsetenv(line.section(u'=', 0, 0).toLatin1().constData());
    }

    void storeLogin(const QString& email, const QString& password)
    {
        prefs.setValue("galvoAdminEmail", email);
        const QByteArray shippedKey = SettingsSource::instance().value("passwordCipherKey").toUtf8();
        prefs.setValue("galvoAdminPassword",
                       password.isEmpty() ? QString() : Globals::PWencryption(password, "encrypt", shippedKey));
    }
    void openAlbum(qint64 id, int spreads = 2, const QString& name = QStringLiteral("Smith Wedding"))
    {
        album = std::make_unique<FolvaneProject>();
        album->Name = name;
        album->setWidth(4000);
        album->setHeight(2000);
        album->GalvoAlbID = id;
        album->vqp = QStringLiteral("/tmp/album.Folvane");
        for (int i = 0; i < spreads; ++i) {
            auto spread = std::make_shared<Spread>();
            spread->vqp = album.get();
            spread->Order = i;
            album->Spreads << spread;
        }
        host_.album = album.get();
    }
    // True once the clients panels gone in the test let go of have gone
    // (at a deferred delete, which running the events at the test's own
    // level does not deliver), within `limitMs`.
    static bool droppedClientsGone(int limitMs = Patience::kMs)
    {
        return waitUntil(
            [] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return HttpCURLSMBS::droppedClientCount() == 0;
            },
            limitMs);
    }
    // Runs the panel's Setup and waits until its sign-in has ended.
    bool setupAndWait()
    {
        const int before = proofing.http().requestCount();
        panel->Setup();
        if (panel->ProgressWheel1()->isHidden())
            return true; // nothing was posted
        return proofing.http().waitForRequests(before + 1)
            && waitUntil([&] { return panel->ProgressWheel1()->isHidden(); });
    }

    TempHome home;
    FakeProofingServer proofing;
    InMemoryPreferences prefs;
    ScriptedAnswers answers;
    RecordingKestrixHost host_;
    std::unique_ptr<FolvaneProject> album;
    std::unique_ptr<CCKestrixUpload> panel;
    int prompts = 0;
    int closes = 0;
    qint64 anna = 0, annasAlbum = 0, bertsAlbum = 0;

private:
    Preferences* m_savedPrefs = nullptr;
};
