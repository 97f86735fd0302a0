// The client-feedback list: each kind of row drawn by the list's delegate
// into an image, and the click, the context menu and the double-click.
#include "support/Patience.h"
#include "KestrixTestSupport.h"

#include "proofing/FeedbackRows.h"
#include "proofing/ReadMarkPosts.h"
#include "proofing/ui/FeedbackList.h"
#include "support/DrawnTextCheck.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

QImage solid(const QColor& c)
{
    QImage i(20, 20, QImage::Format_ARGB32_Premultiplied);
    i.fill(c);
    return i;
}

const QColor kUnread(255, 0, 0), kRead(0, 160, 0), kApproval(0, 0, 255), kSignIn(255, 200, 0);

struct Rows {
    CommentPtr unread = std::make_shared<comment>();
    CommentPtr read = std::make_shared<comment>();
    CommentPtr photographers = std::make_shared<comment>();
    std::shared_ptr<Approval> approval = std::make_shared<Approval>();
    std::shared_ptr<QDateTime> signIn;
    QList<FeedbackRow> list;

    explicit Rows(const QDateTime& today)
    {
        unread->author = "C";
        unread->commentstr = "Can the cover be brighter?";
        unread->spreadOrder = 2;
        unread->date = std::make_shared<QDateTime>(today.addDays(-10));
        read->author = "C";
        read->readByP = true;
        read->commentstr = "Lovely";
        photographers->author = "P";
        photographers->commentstr = "Done";
        approval->approved = true;
        approval->dateOfApproval = today.addSecs(-3600);
        signIn = std::make_shared<QDateTime>(today.addDays(-3));
        list = {{"Album Smith has been approved!", approval},
                {"carl@client.test  Signed In", signIn},
                {unread->commentstr, unread},
                {read->commentstr, read},
                {photographers->commentstr, photographers},
                {FeedbackRows::notSyncedText(), std::monostate{}}};
    }
};

class FeedbackListTest : public KestrixTest {
protected:
    // Each row's cell drawn as the list's delegate draws it.
    QList<QImage> drawRows(FeedbackList& list)
    {
        QList<QImage> cells;
        for (int row = 0; row < list.ListCount(); ++row) {
            QImage cell(300, FeedbackList::DefaultRowHeight, QImage::Format_ARGB32_Premultiplied);
            cell.fill(Qt::white);
            QPainter g(&cell);
            g.setFont(list.font());
            list.paintCell(g, cell.rect(), row);
            cells << cell;
        }
        return cells;
    }
    static QColor iconColour(const QImage& cell) { return cell.pixelColor(24, 24); }
    // The darkest pixel of the text area (right of the icon column).
    static int darkest(const QImage& cell)
    {
        int d = 255;
        for (int y = 2; y < cell.height(); ++y)
            for (int x = FeedbackList::DefaultRowHeight; x < cell.width(); ++x)
                d = std::min(d, qGray(cell.pixel(x, y)));
        return d;
    }
    const QDateTime today{QDate(2024, 7, 10), QTime(12, 0), Qt::UTC};
};

} // namespace

TEST_F(FeedbackListTest, EachKindOfRowIsDrawnByTheDelegate)
{
    FeedbackList list;
    list.resize(300, 400);
    list.today = today;
    list.icons = {solid(kUnread), solid(kRead), solid(kApproval), solid(kSignIn)};
    Rows rows(today);
    for (const FeedbackRow& r : rows.list)
        list.AddRow(r);
    list.setCurrentRow(3);
    const QList<QImage> cells = drawRows(list);

    const QColor background(242, 242, 242), separator(204, 204, 204);
    EXPECT_EQ(iconColour(cells[0]), kApproval);
    EXPECT_EQ(iconColour(cells[1]), kSignIn);
    EXPECT_EQ(iconColour(cells[2]), kUnread);
    EXPECT_EQ(iconColour(cells[3]), kRead);
    EXPECT_EQ(iconColour(cells[4]), kRead); // the photographer's own: never "unread"
    EXPECT_EQ(iconColour(cells[5]), background); // not synced: no icon
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(cells[row].pixelColor(150, 1), separator) << row;
        EXPECT_EQ(cells[row].pixelColor(5, 5), background) << row;
    }
    EXPECT_EQ(cells[5].pixelColor(150, 1), background); // no separator above it
    // Text on every row; the selected one darker than the others.
    for (int row = 0; row < 6; ++row)
        EXPECT_LT(darkest(cells[row]), 200) << row;
    EXPECT_LT(darkest(cells[3]), darkest(cells[4]));

    // A legacy approval, or one no longer approved, has no second line;
    // the latter no icon either.
    rows.approval->approved = false;
    EXPECT_EQ(iconColour(drawRows(list)[0]), background);

    // The empty area below the rows has the cells' colour.
    EXPECT_EQ(list.palette().color(QPalette::Base), background);
}

// A row too long for the list gives way in the album's name or the client's
// address, never in what it says: "Album … has been approved!" stays whole.
TEST_F(FeedbackListTest, ALongNameGivesWayAndTheRowStillSaysWhatHappened)
{
    FolvaneProject approved;
    approved.Name = "Wedding on the Hill of the Smith and Jones Families";
    approved.GalvoAlbID = 5;
    approved.clientemail = "carl.somebody.with.a.long.address@client-of-the-studio.test";
    const QString json = R"({"status":"album found","albums":{"0":{"approvedUTC":"2024-07-09 10:00:00",)"
                         R"("lastclientloginUTC":"2024-07-08 10:00:00"},"comments":[]}})";
    FeedbackList list;
    list.resize(300, 200);
    list.today = today;
    const QList<FeedbackRow> rows = FeedbackRows::loadAlbum(approved, json);
    ASSERT_EQ(rows.size(), 2);
    for (const FeedbackRow& r : rows)
        list.AddRow(r);
    list.show();
    QApplication::processEvents();
    QStringList drawn;
    for (const DrawnTextCheck::Run& run : DrawnTextCheck::record(&list).runs)
        drawn << run.text;
    const QChar ellipsis(0x2026);
    auto shows = [&](const QString& start, const QString& end) {
        return std::any_of(drawn.begin(), drawn.end(), [&](const QString& t) {
            return t.startsWith(start) && t.endsWith(end) && t.contains(ellipsis);
        });
    };
    EXPECT_TRUE(shows("Album Wedding on", " has been approved!")) << drawn.join(" | ").toStdString();
    EXPECT_TRUE(shows("carl.somebody", "  Signed In")) << drawn.join(" | ").toStdString();

    // A name that fits is drawn whole.
    FeedbackList shortList;
    shortList.resize(300, 200);
    approved.Name = "Anna & Tom";
    shortList.AddRow(FeedbackRows::loadApproval(approved, json).value(0));
    shortList.show();
    QApplication::processEvents();
    QStringList whole;
    for (const DrawnTextCheck::Run& run : DrawnTextCheck::record(&shortList).runs)
        whole << run.text;
    EXPECT_TRUE(whole.contains("Album Anna & Tom has been approved!")) << whole.join(" | ").toStdString();
}

TEST_F(FeedbackListTest, ClickMenuAndDoubleClick)
{
    openAlbum(annasAlbum, 3);
    panel->cp = album.get();
    FeedbackList* list = panel->ListboxAlbumGalvoNotifications();
    Rows rows(today);
    for (const FeedbackRow& r : rows.list)
        list->AddRow(r);

    // A click marks a client's comment read; other rows stay as they are.
    EXPECT_FALSE(panel->ListboxAlbumGalvoNotifications_CellClick(2));
    EXPECT_TRUE(rows.unread->readByP);
    EXPECT_TRUE(rows.unread->markdirty);
    EXPECT_FALSE(panel->ListboxAlbumGalvoNotifications_CellClick(3));
    EXPECT_FALSE(rows.read->markdirty); // already read
    EXPECT_FALSE(panel->ListboxAlbumGalvoNotifications_CellClick(0));
    EXPECT_FALSE(panel->ListboxAlbumGalvoNotifications_CellClick(99));

    // The menu follows the selected row, not the pointer.
    auto menuFor = [&](int selected) {
        list->setCurrentRow(selected);
        auto menu = std::make_unique<QMenu>();
        EXPECT_FALSE(panel->ListboxAlbumGalvoNotifications_ConstructContextualMenu(menu.get()));
        return menu;
    };
    EXPECT_TRUE(menuFor(0)->actions().isEmpty());
    EXPECT_TRUE(menuFor(-1)->actions().isEmpty());
    auto menu = menuFor(2);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Mark as unread");
    rows.unread->markdirty = false;
    EXPECT_FALSE(panel->ListboxAlbumGalvoNotifications_ContextualMenuAction(menu->actions()[0]));
    EXPECT_FALSE(rows.unread->readByP);
    EXPECT_TRUE(rows.unread->markdirty);
    EXPECT_TRUE(menuFor(2)->actions().isEmpty()); // unread now

    // A double-click on a comment shows the editor; on other rows nothing.
    list->setCurrentRow(0);
    panel->ListboxAlbumGalvoNotifications_DoubleClick();
    EXPECT_TRUE(host_.views.isEmpty());
    list->setCurrentRow(2);
    panel->ListboxAlbumGalvoNotifications_DoubleClick();
    EXPECT_EQ(host_.views, QStringList{"Folvane"});
    host_.album = nullptr;
    panel->ListboxAlbumGalvoNotifications_DoubleClick();
    EXPECT_EQ(host_.views.size(), 1);

    // The older text feed adds its rows after those already there.
    album->Spreads[1]->setGalvoSpreadNumber(8);
    panel->SocketGalvoGetComments_PageReceived(
        "7<<divider>>2024-07-01 10:00:00<<divider>>C<<divider>>From the feed<<divider>>8<<divider>>0<<divider>>0"
        "<<endcomment>>");
    ASSERT_EQ(list->ListCount(), 7);
    EXPECT_EQ(list->Cell(6), "From the feed");
    EXPECT_EQ(tagComment(list->RowTag(6)), album->Spreads[1]->comments.value(0));
}

// A read mark set in the list goes to Galvo, as the other views' do. One
// Galvo did not take is told once and the row shows what Galvo holds:
// turned away by a busy service it goes back; answered with an error page
// (Galvo may or may not have marked it) the album's comments are asked for
// and the row takes Galvo's mark.
TEST_F(FeedbackListTest, AReadMarkGoesToGalvoAndOneItDidNotTakeShowsAsGalvoHoldsIt)
{
    using Fault = FakeProofingServer::Fault;
    const qint64 number = proofing.addSpread(annasAlbum, 0);
    const qint64 tooDark = proofing.addComment(annasAlbum, number, "C", "Too dark", "2024-07-01 10:00:00");
    storeLogin("anna@studio.test", "secret");
    openAlbum(annasAlbum, 1);
    album->Spreads[0]->setGalvoSpreadNumber(number);
    ASSERT_TRUE(setupAndWait());
    FeedbackList* list = panel->ListboxAlbumGalvoNotifications();
    int row = -1;
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->Cell(i) == "Too dark")
            row = i;
    ASSERT_GE(row, 0);
    auto shown = [&] { return tagComment(list->RowTag(row)); };
    ASSERT_TRUE(shown() && !shown()->readByP);
    auto posts = [&](const char* script) {
        int n = 0;
        for (const auto& r : proofing.http().requests())
            n += r.path.endsWith(script) ? 1 : 0;
        return n;
    };
    auto readOnGalvo = [&] {
        for (const auto& c : proofing.comments(annasAlbum))
            if (c.id == tooDark)
                return c.readByAdmin;
        return false;
    };

    const struct {
        const char* name;
        Fault fault;
        QString message;
        int askedAgain;
    } cases[] = {
        {"turned away", Fault::TooMany,
         "Galvo did not mark the comment as read: the server is busy (HTTP status 429). It shows as it did before.", 0},
        {"an error page", Fault::ServerError,
         "Galvo did not say whether it marked the comment as read: the server answered with an error (HTTP status "
         "500). What Galvo holds is asked for again.",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        proofing.setFault("galvoMarkReadComments.php", c.fault);
        answers.clear();
        const int marks = posts("galvoMarkReadComments.php");
        const int asked = posts("galvogetcommentsall.php");
        panel->ListboxAlbumGalvoNotifications_CellClick(row);
        EXPECT_TRUE(shown()->readByP) << "shown at once";
        ASSERT_TRUE(waitUntil([&] {
            return !answers.asked().isEmpty() && posts("galvogetcommentsall.php") == asked + c.askedAgain
                   && !shown()->readByP && !panel->readMarks()->busy();
        })) << answers.askedTexts().join('|').toStdString();
        drainEvents(5);
        EXPECT_EQ(answers.askedTexts(), QStringList{c.message});
        EXPECT_FALSE(shown()->readByP);
        EXPECT_FALSE(readOnGalvo());
        EXPECT_EQ(posts("galvoMarkReadComments.php"), marks + 1) << "sent once, never again unasked";
    }

    // Galvo takes it, and later the photographer's "Mark as unread": no word.
    proofing.setFault("galvoMarkReadComments.php", Fault::None);
    answers.clear();
    panel->ListboxAlbumGalvoNotifications_CellClick(row);
    ASSERT_TRUE(waitUntil([&] { return readOnGalvo() && !panel->readMarks()->busy(); }));
    list->setCurrentRow(row);
    QMenu menu;
    panel->ListboxAlbumGalvoNotifications_ConstructContextualMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    panel->ListboxAlbumGalvoNotifications_ContextualMenuAction(menu.actions()[0]);
    ASSERT_TRUE(waitUntil([&] { return !readOnGalvo() && !panel->readMarks()->busy(); }));
    drainEvents(5);
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_FALSE(shown()->readByP);
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join('|').toStdString();
}

// The window closes while a mark is on its way: the mark is still judged
// and told once.
TEST_F(FeedbackListTest, AMarkOnItsWayWhenTheWindowGoesIsStillTold)
{
    const qint64 number = proofing.addSpread(annasAlbum, 0);
    proofing.addComment(annasAlbum, number, "C", "Too dark", "2024-07-01 10:00:00");
    storeLogin("anna@studio.test", "secret");
    openAlbum(annasAlbum, 1);
    album->Spreads[0]->setGalvoSpreadNumber(number);
    ASSERT_TRUE(setupAndWait());
    FeedbackList* list = panel->ListboxAlbumGalvoNotifications();
    int row = -1;
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->Cell(i) == "Too dark")
            row = i;
    ASSERT_GE(row, 0);
    GalvoRequests::setTimeLimitCap(1);
    proofing.setFault("galvoMarkReadComments.php", FakeProofingServer::Fault::DoneSilent);
    const int before = proofing.http().requestCount();
    panel->ListboxAlbumGalvoNotifications_CellClick(row);
    ASSERT_TRUE(proofing.http().waitForRequests(before + 1));
    panel.reset();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }, Patience::kMs));
    drainEvents(5);
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Galvo did not say whether it marked the comment as read: the server did not answer in "
                          "time. What Galvo holds is asked for again."});
}

// The scroll bar as the photographer reads it: the thumb is the part that
// stands out from the track (darker than it), and it lies where the list is,
// at the top of the bar when the list shows its first rows and at the bottom
// at its last.
TEST_F(FeedbackListTest, TheScrollBarsThumbFollowsTheList)
{
    FeedbackList list;
    list.resize(300, 150);
    for (int i = 0; i < 12; ++i)
        list.AddRow({QStringLiteral("Comment %1").arg(i), std::monostate{}});
    list.show();
    QApplication::processEvents();
    QScrollBar* bar = list.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // Where along the bar its darkest part lies, from 0 (top) to 1.
    auto thumbAt = [&] {
        const QImage drawn = bar->grab().toImage();
        QList<int> shade;
        for (int y = 0; y < drawn.height(); ++y)
            shade << qGray(drawn.pixel(drawn.width() / 2, y));
        const int dark = *std::min_element(shade.begin(), shade.end()) + 8;
        double sum = 0;
        int count = 0;
        for (int y = 0; y < shade.size(); ++y)
            if (shade[y] <= dark) {
                sum += y;
                ++count;
            }
        return sum / count / drawn.height();
    };
    bar->setValue(bar->minimum());
    EXPECT_LT(thumbAt(), 0.35) << "at the first rows";
    bar->setValue(bar->maximum());
    EXPECT_GT(thumbAt(), 0.65) << "at the last rows";
}
