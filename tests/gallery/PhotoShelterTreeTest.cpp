#include "GalleryTestSupport.h"

#include "net/NetTestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

using Endpoint = FakeGalleryServer::Endpoint;
using Fault = FakeGalleryServer::Fault;

namespace {
QVariant listing(const char* json)
{
    return QVariant(QJsonDocument::fromJson(json).object());
}
} // namespace

class PhotoShelterTreeTest : public GalleryTest {
protected:
    void SetUp() override
    {
        GalleryTest::SetUp();
        weddings = gallery.addCollection("", "Weddings", "All of them");
        gallery.addCollection("", "Portraits");
        gallery.addGallery("", "Proofs");
        gallery.addGallery("", "Kids & Pets");
        smith = gallery.addCollection(weddings, "Smith");
        gallery.addCollection(weddings, "Jones");
        ceremony = gallery.addGallery(weddings, "Ceremony");
        gallery.addGallery(weddings, "Reception");
    }
    int rowOf(const QString& text) const
    {
        for (int i = 0; i < panel.rows.size(); ++i)
            if (panel.rows[i].text == text)
                return i;
        return -1;
    }
    QString weddings, smith, ceremony;
};

TEST_F(PhotoShelterTreeTest, LoadingListsTheRootThenExpandingListsACollectionOnce)
{
    panel.loadGallery(false);
    EXPECT_EQ(panel.rowTexts(), (QStringList{"Weddings", "Portraits", "Proofs", "Kids & Pets"}));
    EXPECT_TRUE(panel.rows[0].folder);
    EXPECT_FALSE(panel.rows[2].folder);
    EXPECT_EQ(panel.rows[0].cellTag.toJsonObject().value("collection_id").toString(), weddings);
    EXPECT_EQ(panel.rows[0].cellTag.toJsonObject().value("description").toString(), "All of them");
    EXPECT_EQ(panel.rows[2].cellTag.toString(), gallery.items()[2].id);
    EXPECT_TRUE(panel.messages.isEmpty());

    panel.setExpanded(0, true);
    // Inserted one by one directly below the row: galleries first, each
    // list in reverse.
    EXPECT_EQ(panel.rowTexts(), (QStringList{"Weddings", "  Reception", "  Ceremony", "  Jones", "  Smith", "Portraits",
                                             "Proofs", "Kids & Pets"}));
    ASSERT_EQ(gallery.requestCount(Endpoint::ChildChildren), 1);
    const FakeHttpServer::Request child = gallery.http().requests().last();
    EXPECT_EQ(child.path, "/psapi/v3/mem/collection/" + weddings.toUtf8() + "/children");
    EXPECT_EQ(child.field("fields"), "collection_id,gallery_id,name,description");

    panel.setExpanded(0, false);
    EXPECT_EQ(panel.rows.size(), 4);
    panel.setExpanded(0, true);
    EXPECT_EQ(panel.rows.size(), 8);
    EXPECT_EQ(gallery.requestCount(Endpoint::ChildChildren), 1);
    EXPECT_EQ(panel.rows[4].depth, 1);

    panel.setExpanded(4, true); // "Smith": an empty collection of its own
    EXPECT_EQ(gallery.requestCount(Endpoint::ChildChildren), 2);
    EXPECT_EQ(panel.rows.size(), 8);
}

TEST_F(PhotoShelterTreeTest, SessionRequiredOnTheRootSignsInOnceAndRetriesOnce)
{
    signIn();
    gallery.setFault(Endpoint::RootChildren, Fault::SessionRequiredOnce);
    panel.loadGallery(false);
    EXPECT_EQ(gallery.requestCount(Endpoint::Authenticate), 2);
    EXPECT_EQ(gallery.requestCount(Endpoint::RootChildren), 2);
    EXPECT_TRUE(panel.messages.isEmpty());
    EXPECT_EQ(panel.rows.size(), 4);

    gallery.setFault(Endpoint::RootChildren, Fault::SessionRequired);
    panel.loadGallery(false);
    EXPECT_EQ(gallery.requestCount(Endpoint::RootChildren), 4);
    EXPECT_EQ(panel.messageTexts(), QStringList{R"({"class":"SessionRequiredErr","message":"Session required"})"});
    EXPECT_EQ(panel.rowTexts(), QStringList{"Error Loading Galleries"});
}

TEST_F(PhotoShelterTreeTest, ListingFailuresTellTheirMessage)
{
    const struct {
        const char* name;
        Endpoint endpoint;
        Fault fault;
        QByteArray reply;
        QString message;
    } cases[] = {
        {"root stall", Endpoint::RootChildren, Fault::Stall, {}, "We didn't hear back from PhotoShelter, please try again later"},
        // A busy service or its own error is told by the status, whatever page came.
        {"root 502 page", Endpoint::RootChildren, Fault::NotJson, {},
         "PhotoShelter did not list your galleries. PhotoShelter answered with HTTP status 502 (Bad Gateway): the "
         "service had an error, try again later."},
        {"root 500", Endpoint::RootChildren, Fault::ServerError, {},
         "PhotoShelter did not list your galleries. PhotoShelter answered with HTTP status 500 (Internal Server "
         "Error): the service had an error, try again later."},
        {"root 429", Endpoint::RootChildren, Fault::TooMany, {},
         "PhotoShelter did not list your galleries. PhotoShelter answered with HTTP status 429 (Too Many Requests): "
         "the service is busy, try again in a minute."},
        {"root garbled", Endpoint::RootChildren, Fault::Garbled, {},
         "A JSONException has occurred. PhotoShelter's answer (HTTP status 200) was not in the form the service uses, "
         "so it could not be read."},
        {"root html at 200", Endpoint::RootChildren, Fault::None, "<html><body>Maintenance</body></html>",
         "A JSONException has occurred. PhotoShelter's answer (HTTP status 200) was not in the form the service uses, "
         "so it could not be read."},
        {"child 429", Endpoint::ChildChildren, Fault::TooMany, {},
         "PhotoShelter did not list your galleries. PhotoShelter answered with HTTP status 429 (Too Many Requests): "
         "the service is busy, try again in a minute."},
        {"root no status", Endpoint::RootChildren, Fault::None, R"({"data":{}})", "Communication failed with PhotoShelter - no status"},
        {"root fail", Endpoint::RootChildren, Fault::None, R"({"status":"fail"})", "fail"},
        // What the service says reaches the box without terminal codes or
        // direction marks, and cut.
        {"root hostile status", Endpoint::RootChildren, Fault::None,
         R"({"status":"\u001b[31mfail\u001b[0m\u202e"})", "fail"},
        {"root huge error", Endpoint::RootChildren, Fault::None,
         R"({"status":"error","error":")" + QByteArray(256 * 1024, 'x') + R"("})", QString(300, 'x')},
        {"root no data", Endpoint::RootChildren, Fault::None, R"({"status":"ok"})", "Communication failed with PhotoShelter - no data"},
        {"root no children", Endpoint::RootChildren, Fault::None, R"({"status":"ok","data":{}})",
         "Communication failed with PhotoShelter - no collections found"},
        {"root null children", Endpoint::RootChildren, Fault::None, R"({"status":"ok","data":{"Children":null}})", ""},
        {"child empty", Endpoint::ChildChildren, Fault::Empty, {}, "We didn't hear back from PhotoShelter, please try again later"},
        {"child session", Endpoint::ChildChildren, Fault::SessionRequired, {},
         R"({"class":"SessionRequiredErr","message":"Session required"})"},
        {"child null children", Endpoint::ChildChildren, Fault::None, R"({"status":"ok","data":{"Children":null}})", ""},
    };
    signIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel.messages.clear();
        const int signIns = gallery.requestCount(Endpoint::Authenticate);
        if (c.endpoint == Endpoint::ChildChildren) {
            panel.loadGallery(false);
            ASSERT_EQ(panel.rows.size(), 4);
        }
        gallery.setFault(c.endpoint, c.fault);
        gallery.setReplyText(c.endpoint, c.reply);
        if (c.endpoint == Endpoint::RootChildren) {
            panel.loadGallery(false);
            EXPECT_EQ(panel.rowTexts(), QStringList{"Error Loading Galleries"});
            EXPECT_TRUE(panel.rows[0].status) << "an error is no gallery row";
        } else {
            panel.setExpanded(0, true);
            EXPECT_EQ(panel.rows.size(), 4); // nothing added
            EXPECT_FALSE(panel.rows[0].rowTag.isValid());
        }
        EXPECT_EQ(panel.messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(gallery.requestCount(Endpoint::Authenticate), signIns); // no new sign-in
        gallery.setFault(c.endpoint, Fault::None);
        gallery.setReplyText(c.endpoint, {});
    }
}

TEST_F(PhotoShelterTreeTest, NoRequestWithoutASignInOrACollectionId)
{
    panel.current->thisOauth->accessToken = "loggedoff";
    client.photoShelterGetRootCollection(false);
    signIn();
    client.photoShelterGetChildCollection("", 0);
    EXPECT_EQ(gallery.requestCount(Endpoint::RootChildren), 0);
    EXPECT_EQ(gallery.requestCount(Endpoint::ChildChildren), 0);
    EXPECT_TRUE(panel.messages.isEmpty());
}

TEST_F(PhotoShelterTreeTest, ASecondCallWhileOneWaitsIsRefusedAndARowGoneMeanwhileIsLeftAlone)
{
    panel.loadGallery(false);
    gallery.setFault(Endpoint::ChildChildren, Fault::Stall);
    bool disabledMeanwhile = false;
    QObject inThisTest; // the timer goes with the test
    QTimer::singleShot(300, &inThisTest, [&] {
        disabledMeanwhile = !panel.panelEnabled;
        client.photoShelterCreateFolder("Second", "");
        // The tree is reloaded while the listing waits: the row now holds
        // another collection.
        panel.rows.swapItemsAt(0, 1);
    });
    client.photoShelterGetChildCollection(weddings, 0);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(panel.panelEnabled);
    EXPECT_EQ(gallery.requestCount(Endpoint::CollectionInsert), 0);

    gallery.setFault(Endpoint::ChildChildren, Fault::None);
    panel.messages.clear();
    client.photoShelterGetChildCollection(weddings, 0); // row 0 is "Portraits" now
    EXPECT_FALSE(panel.rows[0].rowTag.isValid());
    EXPECT_EQ(panel.rows.size(), 4);
}

TEST(PhotoShelterRows, RowsFromAListing)
{
    FakePanelHost panel;
    PhotoShelterClient client(panel);
    client.photoShelterShowJSONObject(listing(R"({"Collection":[{"collection_id":"C1","name":"A"},"text",7,
        {"collection_id":"C2","name":"B","description":"d"}],"Gallery":[{"gallery_id":"G1","name":"X"},null,
        {"gallery_id":123,"name":"Y"}]})"));
    EXPECT_EQ(panel.rowTexts(), (QStringList{"A", "B", "X", "Y"}));
    EXPECT_EQ(panel.rows[1].cellTag.toJsonObject().value("description").toString(), "d");
    EXPECT_EQ(panel.rows[3].cellTag.toString(), "123"); // a number's text form is the upload target

    // Only galleries; a "Collection" that is an object is no list.
    panel.DeleteAllRows();
    client.photoShelterShowJSONObject(listing(R"({"Collection":{"name":"Z"},"Gallery":[{"gallery_id":"G9","name":"Q"}]})"));
    EXPECT_EQ(panel.rowTexts(), QStringList{"Q"});
    panel.DeleteAllRows();
    client.photoShelterShowJSONObject(listing("{}"));
    client.photoShelterShowJSONObject(QVariant());
    EXPECT_TRUE(panel.rows.isEmpty());

    // Below an expanded row of depth 1, between other rows.
    panel.AddFolder("top");
    panel.InsertFolder(1, "mid", 1);
    panel.AddRow("after");
    panel.setRowTag(1, listing(R"({"Collection":[{"collection_id":"A","name":"A"},{"collection_id":"B","name":"B"}],
        "Gallery":[{"gallery_id":"X","name":"X"},{"gallery_id":"Y","name":"Y"}]})"));
    client.photoShelterExpandChildren(1);
    EXPECT_EQ(panel.rowTexts(), (QStringList{"top", "  mid", "    Y", "    X", "    B", "    A", "after"}));
    client.photoShelterExpandChildren(0); // no listing kept: nothing
    EXPECT_EQ(panel.rows.size(), 7);
}

namespace {
FakeHttpServer::Request lastRequestTo(const FakeGalleryServer& gallery, const QByteArray& path)
{
    FakeHttpServer::Request found;
    for (const FakeHttpServer::Request& r : const_cast<FakeGalleryServer&>(gallery).http().requests())
        if (r.path == path)
            found = r;
    return found;
}
} // namespace

TEST_F(PhotoShelterTreeTest, CreationAtTheTopReloadsTheTree)
{
    panel.loadGallery(false);
    const int loads = panel.loads;
    client.photoShelterCreateFolder("  Spaced  ", "");
    const FakeHttpServer::Request insert = lastRequestTo(gallery, "/psapi/v3/mem/collection/insert");
    EXPECT_EQ(insert.fields, (QList<QPair<QByteArray, QByteArray>>{{"parent", ""}, {"name", "  Spaced  "}, {"description", ""}}));
    EXPECT_EQ(panel.loads, loads + 1);
    EXPECT_TRUE(panel.rowTexts().contains("  Spaced  "));
    EXPECT_TRUE(panel.messages.isEmpty());
}

TEST_F(PhotoShelterTreeTest, CreationInsideACollectionListsItAfresh)
{
    panel.loadGallery(false);
    panel.setExpanded(0, true);
    panel.selected = 0;
    client.photoShelterCreateGallery("Rings", "Line one\nLine two");
    const FakeHttpServer::Request insert = lastRequestTo(gallery, "/psapi/v3/mem/gallery/insert");
    EXPECT_EQ(insert.field("parent"), weddings.toUtf8());
    EXPECT_EQ(insert.field("description"), "Line one\nLine two");
    EXPECT_EQ(gallery.requestCount(Endpoint::ChildChildren), 2);
    EXPECT_EQ(panel.rowTexts().mid(0, 6), (QStringList{"Weddings", "  Rings", "  Reception", "  Ceremony", "  Jones", "  Smith"}));
    EXPECT_TRUE(panel.rows[0].expanded);
    EXPECT_EQ(panel.rows.size(), 9);
}

TEST_F(PhotoShelterTreeTest, CreationRefusals)
{
    panel.loadGallery(false);
    panel.selected = rowOf("Proofs");
    client.photoShelterCreateFolder("F", "");
    client.photoShelterCreateGallery("G", "");
    EXPECT_EQ(panel.messageTexts(), (QStringList{"Selected item is not a Collection/Folder", "Selected item is not a Collection/Folder"}));

    panel.messages.clear();
    panel.AddFolder("No id");
    panel.setCellTag(panel.LastIndex(), QVariant(QJsonObject{{"name", "No id"}}));
    panel.selected = panel.LastIndex();
    client.photoShelterCreateFolder("F", "");
    EXPECT_EQ(panel.messageTexts(), QStringList{"Please select a valid folder"});
    EXPECT_EQ(gallery.requestCount(Endpoint::CollectionInsert) + gallery.requestCount(Endpoint::GalleryInsert), 0);

    // A refused creation tells PhotoShelter's error and leaves the tree.
    panel.messages.clear();
    panel.selected = 0;
    const QStringList before = panel.rowTexts();
    gallery.setFault(Endpoint::CollectionInsert, Fault::Refused);
    client.photoShelterCreateFolder("F", "");
    EXPECT_EQ(panel.messageTexts(), QStringList{R"({"class":"RefusedErr","message":"Not <b>allowed</b> here"})"});
    EXPECT_EQ(panel.rowTexts(), before);
    EXPECT_EQ(panel.selected, 0);
}
