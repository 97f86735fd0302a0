#pragma once
// The SmugMug client against the fake SmugMug, through the fake panel: the
// panel's expand, load and creation calls go to the client, the window
// opener is recorded, waits are short and the nonce is fixed.
#include "GalleryTestSupport.h"

#include "gallery/OAuthLoopback.h"
#include "gallery/SmugMugClient.h"
#include "gallery/SmugMugSigning.h"

inline GalleryObjectPtr smugMugAccount(const QString& nickname)
{
    auto account = std::make_shared<GalleryObject>();
    account->type = QStringLiteral("SmugMug");
    account->setDescription(QStringLiteral("SmugMug"));
    account->username = nickname;
    account->thisOauth = std::make_shared<oAuth>();
    return account;
}

class SmugMugTest : public GalleryTest {
protected:
    static constexpr const char* kNonce = "abcdefghij0123456789klmnopqrstuv";

    void SetUp() override
    {
        GalleryTest::SetUp();
        fake = &gallery.smugMug();
        panel.client = nullptr;
        panel.current = smugMugAccount(QStringLiteral("anna"));
        panel.expandHook = [this](int row) { smug.expandRow(row); };
        panel.loadHook = [this] { smug.loadTree(); };
        panel.folderHook = [this](const QString& n, const QString& d) { smug.smugMugCreateFolder(n, d); };
        panel.galleryHook = [this](const QString& n, const QString& d) { smug.smugMugCreateAlbum(n, d); };
        smug.setAuthWindowOpener([this](OAuthLoopback* l) {
            ++windows;
            listener.reset(l);
        });
        SmugMugClient::waits() = SmugMugClient::Waits{2, 2, 2, 2, 2};
        SmugMugSigning::setNonceSource([] { return QString::fromLatin1(kNonce); });
    }
    void TearDown() override
    {
        SmugMugClient::waits() = SmugMugClient::Waits{};
        SmugMugSigning::setNonceSource({});
        GalleryTest::TearDown();
    }
    // The panel's account holding tokens the fake issued.
    void signedIn()
    {
        const auto [token, secret] = fake->issueAccessToken();
        panel.current->thisOauth->accessToken = token;
        panel.current->thisOauth->accessTokenSecret = secret;
    }
    // Weddings (2024; Smith, Jones), Portraits; albums Proofs, Prints.
    void seed()
    {
        weddings = fake->addFolder("", "Weddings");
        fake->addFolder(weddings, "2024");
        smith = fake->addAlbum(weddings, "Smith");
        fake->addAlbum(weddings, "Jones");
        fake->addFolder("", "Portraits");
        proofs = fake->addAlbum("", "Proofs");
        fake->addAlbum("", "Prints");
    }
    int rowNamed(const QString& text) const
    {
        for (int i = 0; i < panel.rows.size(); ++i)
            if (panel.rows[i].text == text)
                return i;
        return -1;
    }

    FakeSmugMug* fake = nullptr;
    SmugMugClient smug{panel};
    int windows = 0;
    std::unique_ptr<OAuthLoopback> listener;
    QString weddings;
    QString smith;
    QString proofs;
};
