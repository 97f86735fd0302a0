#pragma once
// A local proofing server, a signed-in account, the main window's hooks as
// plain values, and small albums for the proofing tests.
#include "app/AppContext.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "net/NetTestHelpers.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/ProofingSetup.h"
#include "support/FakeHttpServer.h"
#include "support/ScriptedAnswers.h"

#include <gtest/gtest.h>
#include <memory>

class ProofingTest : public ::testing::Test {
protected:
    using Reply = FakeHttpServer::Reply;

    void SetUp() override
    {
        qputenv("FOLVANE_SETTING_SERVERADDRESS", server.url(QString()).toUtf8());
        ProofingHost host;
        host.savedFlag = [this] { return saved; };
        host.setSavedFlag = [this](bool value) { saved = value; };
        host.isOnline = [this] { return online; };
        host.offlineFailure = [this] { return offline; };
        host.viewState = [this] { return view; };
        Proofing::install(host);
        GalvoAccount::instance().GalvoAdminId = 7;
        GalvoAccount::instance().galvoAuthed = true;
        appContext().clearSavedFlag = [this] { saved = false; };
    }
    void TearDown() override
    {
        Proofing::uninstall();
        GalvoAccount::instance().signOut();
        GalvoRequests::setTimeLimitCap(0);
        appContext().clearSavedFlag = {};
        qunsetenv("FOLVANE_SETTING_SERVERADDRESS");
    }

    // An album on the service (id 1) of spreads twice as wide as high, with
    // the given service numbers (-1: not on the service yet), none changed.
    std::unique_ptr<FolvaneProject> linkedAlbum(const QList<qint64>& numbers)
    {
        auto album = std::make_unique<FolvaneProject>();
        album->Name = QStringLiteral("Smith Wedding");
        album->setWidth(4000);
        album->setHeight(2000);
        album->GalvoAlbID = 1;
        for (int i = 0; i < numbers.size(); ++i) {
            auto spread = std::make_shared<Spread>();
            spread->vqp = album.get();
            spread->Order = i;
            spread->setGalvoSpreadNumber(numbers[i]);
            album->Spreads << spread;
        }
        return album;
    }

    // Runs the event loop until the walk has ended.
    static bool walkEnds(const FolvaneProject& album)
    {
        return waitUntil([&] { return album.SpreadSynchIndex == -1; });
    }

    static QByteArray text(const FakeHttpServer::Request& request, const char* field)
    {
        return request.field(field);
    }

    FakeHttpServer server;
    ScriptedAnswers answers;
    bool saved = false;
    bool online = true;
    OnlineTest::Failure offline; // why the online test failed, when it did
    QString view;
};
