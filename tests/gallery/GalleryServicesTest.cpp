// The services installed from the start reach their clients through the
// panel's hook table: the SmugMug browser step opens the panel's window,
// its last leg and Zenfolio's sign-in fill the tree, and each service has
// an upload hook.
#include "SmugMugTestSupport.h"
#include "ZenfolioTestSupport.h"

#include "gallery/GalleryServices.h"
#include "net/HTTPSocketVQ.h"

namespace {
GalleryServiceHooks hooksFor(const char* service, GalleryPanelHost& panel)
{
    const GalleryServices::Factory make = GalleryServices::factory(QString::fromLatin1(service));
    EXPECT_TRUE(make) << service;
    return make ? make(panel) : GalleryServiceHooks();
}
} // namespace

TEST(GalleryServicesTable, TheFourUploadServicesAreInstalled)
{
    for (const char* name : {"PhotoShelter", "smugmug", "ZENFOLIO", "ShootProof"})
        EXPECT_TRUE(GalleryServices::factory(QString::fromLatin1(name))) << name;
    // The file-only services have no client.
    EXPECT_FALSE(GalleryServices::factory(QStringLiteral("Pixieset")));
}

TEST_F(SmugMugTest, TheInstalledHooksAuthoriseThroughThePanelsWindowAndFillTheTree)
{
    seed();
    GalleryServiceHooks hooks = hooksFor("SmugMug", panel);
    panel.loadHook = hooks.loadTree;
    panel.expandHook = hooks.expandRow;

    hooks.signIn(panel.current);
    EXPECT_EQ(panel.smugMugWindows, 1);
    EXPECT_EQ(windows, 0) << "the fixture's own client opened nothing";
    oAuth& o = *panel.current->thisOauth;
    ASSERT_FALSE(o.requestToken.isEmpty());

    HTTPSocketVQ browser;
    browser.Get(gallery.http().url("/services/oauth/1.0a/authorize?Access=Full&Permissions=Modify&oauth_token=" +
                                   o.requestToken),
                5);
    o.verificationCode = gallery.issuedCode();
    hooks.finishAuthorisation(true, panel.current->thisOauth);
    EXPECT_FALSE(o.accessToken.isEmpty());
    EXPECT_EQ(panel.rowTexts(), (QStringList{"Weddings", "Portraits", "Proofs", "Prints"}));
    EXPECT_TRUE(hooks.isAuthed(false));
    EXPECT_TRUE(hooks.uploader);
}

TEST_F(ZenfolioTest, TheInstalledHooksSignInAndFillTheTree)
{
    seed();
    GalleryServiceHooks hooks = hooksFor("Zenfolio", panel);
    panel.loadHook = hooks.loadTree;
    panel.expandHook = hooks.expandRow;
    hooks.signIn(panel.current);
    EXPECT_EQ(panel.messageTexts(), QStringList{"Booyah,  Configuration Looks Good!"});
    EXPECT_FALSE(panel.current->thisOauth->accessToken.isEmpty());
    hooks.loadTree();
    ASSERT_EQ(panel.rowTexts(), QStringList{"annaphoto"});
    panel.setExpanded(0, true);
    EXPECT_EQ(panel.rowTexts(), (QStringList{"annaphoto", "  P", "  G", "  E"}));
    EXPECT_FALSE(hooks.finishAuthorisation) << "no browser step";
    EXPECT_TRUE(hooks.uploader);
}
