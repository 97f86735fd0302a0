#pragma once
// The Zenfolio client against the fake Zenfolio, through the fake panel:
// expand, load and creation go to the client, waits are short.
#include "GalleryTestSupport.h"

#include "gallery/ZenfolioClient.h"

inline GalleryObjectPtr zenfolioAccount(const QString& login, const QString& password)
{
    auto account = std::make_shared<GalleryObject>();
    account->type = QStringLiteral("Zenfolio");
    account->setDescription(QStringLiteral("Zenfolio"));
    account->username = login;
    account->password = password;
    account->thisOauth = std::make_shared<oAuth>();
    return account;
}

class ZenfolioTest : public GalleryTest {
protected:
    void SetUp() override
    {
        GalleryTest::SetUp();
        fake = &gallery.zenfolio();
        panel.client = nullptr;
        panel.current = zenfolioAccount(QStringLiteral("annaphoto"), QStringLiteral("zen,folio"));
        panel.expandHook = [this](int row) { zen.expandRow(row); };
        panel.loadHook = [this] { zen.loadTree(); };
        panel.folderHook = [this](const QString& n, const QString& d) { zen.ZenCreateFolder(n, d); };
        panel.galleryHook = [this](const QString& n, const QString& d) { zen.ZenCreateGallery(n, d); };
        ZenfolioClient::waits() = ZenfolioClient::Waits{2, 2};
    }
    void TearDown() override
    {
        ZenfolioClient::waits() = ZenfolioClient::Waits{};
        GalleryTest::TearDown();
    }
    // Root: photo set P, group G (group G2 (photo set Deep), photo set S),
    // empty group E.
    void seed()
    {
        p = fake->addPhotoSet(0, "P");
        g = fake->addGroup(0, "G");
        g2 = fake->addGroup(g, "G2");
        fake->addPhotoSet(g2, "Deep");
        fake->addPhotoSet(g, "S");
        e = fake->addGroup(0, "E");
    }
    void signIn()
    {
        zen.zenJSONRPC("AuthenticatePlain", {ZenfolioRpc::Param::string("annaphoto"), ZenfolioRpc::Param::string("zen,folio")},
                       1, true);
        ASSERT_FALSE(panel.current->thisOauth->accessToken.isEmpty());
    }
    int rowNamed(const QString& text) const
    {
        for (int i = 0; i < panel.rows.size(); ++i)
            if (panel.rows[i].text == text)
                return i;
        return -1;
    }

    FakeZenfolio* fake = nullptr;
    ZenfolioClient zen{panel};
    qint64 p = 0;
    qint64 g = 0;
    qint64 g2 = 0;
    qint64 e = 0;
};
