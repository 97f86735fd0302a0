// The canvas context menu on the real editor panel: the menu built for each
// kind of target compared as a tree (captions, order, enabled), the state it
// leaves for the chosen item, every caption reaching its command, and the
// menu shown by a right click and by the image toolbar's more button.
// Album: 6000 × 3000 at 300 DPI, one spread shown.
#include "../EditorTestSupport.h"
#include "../../model/GroupFixtures.h"

#include "app/Answers.h"
#include "editor/DialogOpeners.h"
#include "editor/EditorCompanions.h"
#include "editor/EditorWindows.h"
#include "editor/commands/ColourBox.h"
#include "editor/commands/CommandCaptions.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/TextPicture.h"
#include "widgets/controls/DesktopOpen.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

constexpr double W = 6000;
constexpr double H = 3000;

// The menu as lines: "(caption)" when disabled, "caption >" for a submenu
// followed by its items indented, "-" for a separator.
QStringList tree(const QMenu& menu, const QString& indent = QString())
{
    QStringList lines;
    for (const QAction* a : menu.actions()) {
        if (a->isSeparator()) {
            lines << indent + QStringLiteral("-");
            continue;
        }
        QString line = a->text();
        if (a->menu())
            line += QStringLiteral(" >");
        lines << indent + (a->isEnabled() ? line : QStringLiteral("(") + line + QStringLiteral(")"));
        if (a->menu())
            lines << tree(*a->menu(), indent + QStringLiteral("  "));
    }
    return lines;
}

QStringList opening(bool group, bool paste)
{
    const auto on = [](const char* c, bool enabled) {
        return enabled ? QString::fromLatin1(c) : QStringLiteral("(%1)").arg(QLatin1String(c));
    };
    return {on("Copy", group), on("Cut", group), on("Paste", paste), "-"};
}

struct GroupMenu {
    bool image = true;      // an image under the pointer
    bool several = false;   // the group holds two or more images
    bool pasteSize = false; // a remembered size and text on the clipboard
    bool relink = false;
    bool colourBox = false;
};

QStringList groupItems(const GroupMenu& m)
{
    QStringList lines{m.image ? "Crop >" : "(Crop >)", "  Custom...", "  Uncrop - This image",
                      "  Uncrop - Entire group", "  Make 'em squares", m.several ? "Remove from group" : "(Remove from group)",
                      "Delete from spread", "Copy dimension", m.pasteSize ? "Paste dimension" : "(Paste dimension)",
                      "-", "Open in Editor"};
    if (m.relink)
        lines << "Relink Image";
    if (m.colourBox)
        lines << "Properties - Color Box";
    lines << QStringList{"-",
                         "Center >",
                         "  Center on left page",
                         "  Center on right page",
                         "  Center on spread",
                         "Redimension >",
                         "  Max to page",
                         "  Max to spread",
                         "Full Bleed >",
                         m.several ? "  (Full bleed page)" : "  Full bleed page",
                         m.several ? "  (Full bleed spread)" : "  Full bleed spread",
                         "  Auto crop && Full bleed",
                         "Arrange >",
                         "  Move to left edge",
                         "  Move to right edge",
                         "  Move to top edge",
                         "  Move to bottom edge",
                         "Adjust layering >",
                         "  Bring to front",
                         "  Bring forward",
                         "  Move to back",
                         "  Move backward",
                         m.several ? "Mirror" : "(Mirror)"};
    return lines;
}

// Menus compared as text, one line per item, so a difference reads plainly.
std::string lines(const QStringList& l)
{
    return l.join(QLatin1Char('\n')).toStdString();
}

const QString& photoPath()
{
    static const QString path = QDir::tempPath() + QStringLiteral("/wedding.jpg");
    return path;
}

const QStringList kSpreadItems{"Add color box", "-", "Change background color", "Preview", "Slideshow", "Properties"};

class MenuHost : public AlbumEditorHost {
public:
    class Geometry : public QObject, public GeometryDialog {
    public:
        explicit Geometry(QStringList& log) : m_log(log) {}
        void setUnitText(const QString&) override {}
        void Update() override {}
        void showWindow() override { m_log << QStringLiteral("geometry dialog"); }
        void closeWindow() override {}

    private:
        QStringList& m_log;
    };
    class Text : public QObject, public TextBoxDialog {
    public:
        Text(QStringList& log, qint64 index) : m_log(log), m_index(index) {}
        void setup() override {}
        void showWindow() override { m_log << QStringLiteral("text dialog %1").arg(m_index); }
        void closeWindow() override { m_log << QStringLiteral("text dialog closed"); }

    private:
        QStringList& m_log;
        qint64 m_index;
    };
    class Preview : public PreviewWindow {
    public:
        explicit Preview(QStringList& log) : m_log(log) {}
        void showWindow() override { m_log << QStringLiteral("preview"); }
        void Setup() override {}

    private:
        QStringList& m_log;
    };
    GuardedWindow<GeometryDialog> newGeometryDialog()
    {
        geometries.push_back(std::make_unique<Geometry>(log));
        return GuardedWindow<GeometryDialog>(geometries.back().get());
    }
    GuardedWindow<TextBoxDialog> newTextBoxDialog(const TextBoxDialogFields& fields)
    {
        texts.push_back(std::make_unique<Text>(log, fields.txtIndexToEdit));
        return GuardedWindow<TextBoxDialog>(texts.back().get());
    }
    PreviewWindow* newPreviewWindow(ccZeel&) override
    {
        previews.push_back(std::make_unique<Preview>(log));
        return previews.back().get();
    }
    QStringList& log;
    std::vector<std::unique_ptr<Preview>> previews;
    std::vector<std::unique_ptr<Geometry>> geometries;
    std::vector<std::unique_ptr<Text>> texts;
    explicit MenuHost(QStringList& l) : log(l) {}
};

class ContextMenu : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        album.setWidth(W);
        album.setHeight(H);
        album.DPI = 300;
        DialogOpeners::installGeometry([this](ccZeel&) { return menuHost.newGeometryDialog(); });
        DialogOpeners::installTextBox(
            [this](ccZeel&, const TextBoxDialogFields& fields) { return menuHost.newTextBoxDialog(fields); });
        openOnAlbum(album, menuHost, 1);
        QObject::connect(panel.get(), &ccZeel::undoStateRecorded, [this](const QString& label) { log << label; });
        QObject::connect(panel.get(), &ccZeel::slideshowRequested, [this] { log << QStringLiteral("slideshow"); });
        Answers::setTestHook([this](const Question& q) {
            log << QStringLiteral("asked ") + q.text.section(QLatin1Char('\n'), 0, 0);
            Answer a;
            a.accepted = q.kind == Question::Kind::Colour;
            a.colour = Qt::green;
            return a;
        });
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        Answers::setTestHook({});
        DialogOpeners::installGeometry({});
        DialogOpeners::installTextBox({});
        EditorFixture::TearDown();
    }

    Spread& spread() { return *panel->currentSpread; }
    // n images of 1000 × 600 whose files are found, `width` wide.
    ZeelGroupPtr addGroup(double left, double top, double width, int n = 1, double border = 0)
    {
        std::vector<GroupFixtures::ItemShape> items(n, GroupFixtures::ItemShape{1000, 600});
        ZeelGroupPtr g =
            GroupFixtures::group(items, n == 1 ? QStringLiteral("1/0") : QStringLiteral("2/0"), width, border);
        g->SetWidthAndCheckZGHeightBounds(0, H);
        g->left = left;
        g->top = top;
        for (const LayerPtr& item : g->baseLayer->sublayers) {
            item->ImagePath = photoPath();
            item->setImagefilewidth(1000);
            item->setImagefileheight(600);
        }
        spread().ZeelGroups.append(g);
        spread().ResetZGIndexes();
        return g;
    }
    // The canvas point (spread picture pixels) at the centre of a group's
    // image, or of its frame's top-left corner when image is -1.
    QPoint over(const ZeelGroupPtr& g, int image)
    {
        panel->DrawPreview(true, -1);
        if (image < 0)
            return QPoint(int(g->runTimeLeft()) + 1, int(g->runTimeTop()) + 1);
        const LayerPtr& item = g->baseLayer->sublayers.at(image);
        return QPoint(int(g->runTimeLeft() + item->left + item->Width / 2),
                      int(g->runTimeTop() + item->top + item->Height / 2));
    }
    std::string build(QPoint at)
    {
        QMenu menu;
        EXPECT_FALSE(panel->doTheRightClickMenu(&menu, at.x(), at.y()));
        return lines(tree(menu));
    }

    GroupFixtures::AlbumScope open{W, H};
    FolvaneProject album;
    QStringList log;
    MenuHost menuHost{log};
};

TEST_F(ContextMenu, TreesForImagesMissingFilesColourBoxesAndGaps)
{
    ZeelGroupPtr pair = addGroup(200, 200, 2000, 2, 100);
    ZeelGroupPtr missing = addGroup(3200, 200, 1000);
    missing->baseLayer->sublayers.at(0)->ImagePath = QStringLiteral("/gone/lost.jpg");
    missing->baseLayer->sublayers.at(0)->setImagefilewidth(0);
    missing->baseLayer->sublayers.at(0)->setImagefileheight(0);
    ZeelGroupPtr colour = addGroup(4600, 200, 1000);
    colour->baseLayer->sublayers.at(0)->ImagePath = QStringLiteral("THISISACOLORLAYER=ff0000");
    colour->baseLayer->sublayers.at(0)->setImagefilewidth(0);
    colour->baseLayer->sublayers.at(0)->setImagefileheight(0);

    struct Case {
        const char* name;
        ZeelGroupPtr group;
        int image;
        GroupMenu menu;
        qint64 index;
    };
    const Case cases[] = {
        {"second image of two", pair, 1, {true, true}, 1},
        {"missing file", missing, 0, {true, false, false, true}, 0},
        {"colour box", colour, 0, {true, false, false, true, true}, 0},
        {"frame corner, no image", pair, -1, {false, true}, -1},
    };
    for (const Case& c : cases) {
        const std::string built = build(over(c.group, c.image));
        EXPECT_EQ(built, lines(opening(true, false) + groupItems(c.menu) + kSpreadItems)) << c.name;
        EXPECT_EQ(panel->currentZG, c.group) << c.name;
        EXPECT_EQ(panel->currentRightClickLayerIndex, c.index) << c.name;
        EXPECT_EQ(panel->currentRightClickLayer,
                  c.index < 0 ? nullptr : c.group->baseLayer->sublayers.at(c.index)) << c.name;
        EXPECT_EQ(panel->currentRightClickTextIndex, -1);
    }

    // Paste once the clipboard holds a group; paste dimension once a size is
    // remembered and the system clipboard holds text.
    panel->clipBoardZeelGroups << pair;
    panel->copiedZG = missing;
    QGuiApplication::clipboard()->setText(QStringLiteral("Aspect1.5"));
    EXPECT_EQ(build(over(pair, 0)), lines(opening(true, true) + groupItems({true, true, true}) + kSpreadItems));
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(build(over(pair, 0)), lines(opening(true, true) + groupItems({true, true, false}) + kSpreadItems));
}

TEST_F(ContextMenu, ClickedGroupBecomesCurrentAndAloneSelectedUnlessAlreadySelected)
{
    ZeelGroupPtr a = addGroup(200, 200, 1000);
    ZeelGroupPtr b = addGroup(3200, 200, 1000);
    ZeelGroupPtr c = addGroup(4600, 1500, 1000);
    b->selected = c->selected = true;
    build(over(a, 0));
    EXPECT_TRUE(a->selected);
    EXPECT_FALSE(b->selected || c->selected);
    EXPECT_EQ(panel->currentZG, a);
    a->selected = b->selected = true;
    build(over(b, 0));
    EXPECT_TRUE(a->selected && b->selected);
    EXPECT_EQ(panel->currentZG, b);
}

TEST_F(ContextMenu, OverlappingGroupsEachGetTheirItemsAndTheUpperEndsCurrent)
{
    ZeelGroupPtr lower = addGroup(1000, 500, 2000, 2);
    ZeelGroupPtr upper = addGroup(1000, 500, 1000);
    const QPoint at = over(upper, 0);
    ASSERT_TRUE(lower->runTimeLeft() <= at.x() && at.x() <= lower->runTimeLeft() + lower->runTimeWidth());
    const std::string built = build(at);
    // Each group's check disables the first "Paste dimension" of the menu,
    // the lower group's: the upper group's own stays enabled.
    EXPECT_EQ(built, lines(opening(true, false) + groupItems({true, true}) + groupItems({true, false, true})
                           + kSpreadItems));
    EXPECT_EQ(panel->currentZG, upper);
    EXPECT_EQ(panel->currentRightClickLayer, upper->baseLayer->sublayers.at(0));
}

TEST_F(ContextMenu, ATextBoxOverAGroupGetsItsOwnShortMenu)
{
    ZeelGroupPtr g = addGroup(1000, 500, 2000);
    g->selected = g->hover = true;
    for (int i = 0; i < 2; ++i) {
        auto text = std::make_shared<TextPicture>();
        text->left = 1200 + 100 * i;
        text->top = 600;
        text->width = 800;
        text->height = 300;
        spread().txt << text;
    }
    panel->ActionTextProperties(0);
    log.clear();
    panel->DrawPreview(true, -1);
    const double scale = spread().spreadRTScale;
    const QPoint at(int(1500 * scale), int(750 * scale));
    ASSERT_TRUE(g->runTimeLeft() <= at.x() && g->runTimeTop() <= at.y());
    panel->currentRightClickLayerIndex = 5;
    const std::string built = build(at);
    const QStringList textItems{"Adjust layering >", "  Bring to front", "  Bring forward", "  Move to back",
                                "  Move backward",   "-",                "Properties - Text", "Change background color",
                                "Preview"};
    EXPECT_EQ(built, lines(opening(false, false) + textItems));
    EXPECT_EQ(panel->currentRightClickTextIndex, 1) << "the later of two overlapping boxes";
    EXPECT_EQ(panel->currentRightClickLayerIndex, -1);
    EXPECT_TRUE(spread().txt[1]->selected && spread().txt[1]->shouldDrawTextBound);
    EXPECT_FALSE(spread().txt[0]->selected || spread().txt[0]->shouldDrawTextBound);
    EXPECT_FALSE(g->selected || g->hover);
    EXPECT_EQ(log, QStringList{"text dialog closed"});
    EXPECT_FALSE(panel->wfd);
}

TEST_F(ContextMenu, EmptySpreadNoSpreadAndAnOutputRun)
{
    ZeelGroupPtr g = addGroup(1000, 500, 1000);
    auto text = std::make_shared<TextPicture>();
    text->left = 5000;
    text->top = 2500;
    text->selected = text->shouldDrawTextBound = true;
    spread().txt << text;
    EXPECT_EQ(build(QPoint(2, 2)), lines(opening(false, false) + kSpreadItems));
    EXPECT_FALSE(text->selected || text->shouldDrawTextBound);

    build(over(g, 0));
    menuHost.rendering = true;
    QMenu menu;
    EXPECT_FALSE(panel->doTheRightClickMenu(&menu, 2, 2));
    EXPECT_TRUE(menu.isEmpty());
    EXPECT_EQ(panel->currentRightClickLayerIndex, 0) << "kept from the last build";
    menuHost.rendering = false;
    panel->currentSpread.reset();
    EXPECT_FALSE(panel->doTheRightClickMenu(&menu, 2, 2));
    EXPECT_TRUE(menu.isEmpty());
}

TEST_F(ContextMenu, EveryCaptionReachesItsCommand)
{
    struct Case {
        QString caption;
        QStringList expected; // what the command records, asks or opens
        std::function<void(ccZeel&)> before = {};
    };
    using namespace CommandCaptions;
    const Case cases[] = {
        {kCopy, {}, {}},
        {kCut, {"Cut Images"}},
        {kPaste, {"Pasting images"}, [](ccZeel& e) { e.ActionCopyZeelGroups(); }},
        // The image file is not on disk: the crop panel's full picture asks
        // for it (the answer hook declines) and the panel shows the stand-in.
        {kMenuCropCustom,
         {"asked The following image is missing, can you please relocate it. " + QDir::toNativeSeparators(photoPath()),
          "asked Locate wedding.jpg", "crop panel"}},
        {kMenuUncropImage, {"Removed Crop"}},
        {kMenuColorBoxProperties, {"asked Select a color for the block", "Changed Color"},
         [](ccZeel& e) {
             e.currentRightClickLayer->ImagePath = ColourBox::kPath;
             e.currentRightClickLayer->colorpic = ColourBox::newColourPicture(Color::fromQColor(Qt::red));
         }},
        {kMenuTextProperties, {"text dialog 0"}},
        {kMenuUncropGroup, {"Removed Crop"}},
        {kMenuRemoveFromGroup, {"Removing Image", "redrawn"}},
        {kMenuDeleteFromSpread, {"Removing Image", "redrawn"}},
        {kMenuAutoCropFullBleed, {"CropaliciousNew"}},
        {kMenuOpenInEditor,
         {"asked No image editor set, would you like to do that now?",
          "opened " + QDir::toNativeSeparators(photoPath()), "refresh offer armed"}},
        {kMenuRelinkImage, {"asked The original file is " + QDir::toNativeSeparators(photoPath()) + ".",
                            "asked locate wedding.jpg",
                            "asked Sorry, that file was not valid"}},
        {kMenuMirror, {"Mirror ZG"}},
        {kMenuCenterLeft, {"Centering on left"}},
        {kMenuCenterRight, {"Centering on right"}},
        {kMenuCenterSpread, {"Centering on spread"}},
        {kMenuMaxToPage, {"Maximizing to Page"}},
        {kMenuMaxToSpread, {"Maximizing to spread"}},
        {kMenuFullBleedPage, {"CropaliciousNew"}},
        {kMenuFullBleedSpread, {"CropaliciousNew"}},
        {kMenuMoveToLeftEdge, {"Moving to left"}},
        {kMenuMoveToRightEdge, {"Moving to right"}},
        {kMenuMoveToTopEdge, {"Moving to top"}},
        {kMenuMoveToBottomEdge, {"Moving to bottom"}},
        {kMenuChangeBackground, {"asked New Spread Background Color", "Changing Background Color"}},
        {kMenuAddColorBox, {"asked Select a color for the block", "Add Color Box to ZG"}},
        {kMenuCopyDimension, {}},
        {kMenuPasteDimension, {"CropaliciousNew"}, [](ccZeel& e) { e.ActionCopyDimension(); }},
        {kMenuProperties, {"geometry dialog"}},
        {kMenuMakeSquares, {"Crop Squarify"}},
        {kMenuBringToFront, {"Moving to foreground"}},
        {kMenuBringForward, {"Moving to forward"}},
        {kMenuMoveToBack, {"Moving to background"}},
        {kMenuMoveBackward, {"Moving to backward"}},
        {kMenuPreview, {"preview"}},
        {kMenuSlideshow, {"slideshow"}},
        {QStringLiteral("mIRROR"), {"Mirror ZG"}},
        {QStringLiteral("Crop"), {}},
        {QStringLiteral("No such command"), {}},
    };
    // The desktop's default application (when no image editor is set).
    DesktopOpen::setOpener([this](const QUrl& url) {
        log << QStringLiteral("opened ") + QDir::toNativeSeparators(url.toLocalFile());
        return true;
    });
    for (const Case& c : cases) {
        spread().ZeelGroups.clear();
        spread().txt.clear();
        panel->CCCrop1()->setVisible(false);
        panel->TimerDelayRefresh()->setMode(0);
        auto text = std::make_shared<TextPicture>();
        text->left = 5000;
        text->top = 2500;
        text->width = 500;
        text->height = 200;
        spread().txt << text;
        // The group in the middle of the stacking order, so that every
        // restacking step can be taken.
        addGroup(4000, 1500, 800);
        ZeelGroupPtr g = addGroup(1500, 500, 2000, 2);
        addGroup(200, 2200, 800);
        g->baseLayer->sublayers.at(1)->pictureCropWidth = 500;
        build(over(g, 1));
        panel->currentRightClickTextIndex = 0;
        if (c.before)
            c.before(*panel);
        log.clear();
        const int redraws = panel->drawPreviewCount();
        QAction item(c.caption);
        EXPECT_FALSE(panel->doTheRightClickMenuAction(&item));
        if (panel->CCCrop1()->isVisible())
            log << QStringLiteral("crop panel");
        if (panel->TimerDelayRefresh()->Mode() == 1)
            log << QStringLiteral("refresh offer armed");
        // Only the two group edits that do not redraw themselves are redrawn
        // by the dispatch.
        if ((c.caption == kMenuRemoveFromGroup || c.caption == kMenuDeleteFromSpread)
            && panel->drawPreviewCount() == redraws + 1)
            log << QStringLiteral("redrawn");
        EXPECT_EQ(lines(log), lines(c.expected)) << c.caption.toStdString();
        if (c.caption == kCopy) {
            EXPECT_EQ(panel->clipBoardZeelGroups.size(), 1);
        }
        if (c.caption == kMenuCopyDimension) {
            EXPECT_EQ(panel->copiedZG, g);
        }
        if (c.caption == kMenuOpenInEditor) {
            EXPECT_EQ(panel->openInEditorFile, photoPath());
        }
    }
    EXPECT_FALSE(panel->doTheRightClickMenuAction(nullptr));
    DesktopOpen::setOpener({});
}

TEST_F(ContextMenu, ItemCommandsWithoutTheirTargetDoNothing)
{
    ZeelGroupPtr g = addGroup(1500, 500, 2000, 2, 100);
    build(over(g, -1)); // the frame: no image recorded
    ASSERT_EQ(panel->currentRightClickLayerIndex, -1);
    using namespace CommandCaptions;
    for (const QString& caption : {kMenuCropCustom, kMenuUncropImage, kMenuColorBoxProperties, kMenuRemoveFromGroup,
                                   kMenuDeleteFromSpread, kMenuOpenInEditor, kMenuRelinkImage}) {
        log.clear();
        const int redraws = panel->drawPreviewCount();
        QAction item(caption);
        panel->doTheRightClickMenuAction(&item);
        EXPECT_TRUE(log.isEmpty()) << caption.toStdString();
        EXPECT_EQ(panel->drawPreviewCount(), redraws) << caption.toStdString();
        EXPECT_FALSE(panel->CCCrop1()->isVisible());
    }
    QAction uncropAll(kMenuUncropGroup);
    panel->doTheRightClickMenuAction(&uncropAll);
    EXPECT_EQ(log, QStringList{"Removed Crop"}) << "the entire group needs no image";
}

// Over groups that cover one another, the pointer on the upper group's
// frame and on a photo of the lower group: the upper group ends current and
// the photo recorded is the lower one's. A command on that photo touches no
// photo of the upper group standing at the same place in its list.
TEST_F(ContextMenu, AnImageCommandNeverActsOnAnotherGroupsPhotoAtTheSamePlace)
{
    ZeelGroupPtr lower = addGroup(1500, 700, 2000, 2);
    ZeelGroupPtr upper = addGroup(1700, 900, 1000, 1, 100);
    build(over(upper, -1));
    ASSERT_EQ(panel->currentZG, upper);
    ASSERT_TRUE(lower->baseLayer->sublayers.contains(panel->currentRightClickLayer));
    using namespace CommandCaptions;
    for (const QString& caption : {kMenuUncropImage, kMenuDeleteFromSpread, kMenuRemoveFromGroup, kMenuRelinkImage}) {
        log.clear();
        QAction item(caption);
        panel->doTheRightClickMenuAction(&item);
        EXPECT_TRUE(log.isEmpty()) << caption.toStdString() << ": " << log.join(u'|').toStdString();
        EXPECT_TRUE(spread().ZeelGroups == (QList<ZeelGroupPtr>{lower, upper})) << caption.toStdString();
        EXPECT_EQ(upper->baseLayer->sublayers.size(), 1) << caption.toStdString();
        EXPECT_EQ(lower->baseLayer->sublayers.size(), 2) << caption.toStdString();
    }
}

TEST_F(ContextMenu, RightClickOnTheCanvasAndTheMoreButtonShowTheMenuAndRunTheChoice)
{
    ZeelGroupPtr g = addGroup(1500, 500, 2000, 2);
    const QPoint at = over(g, 0);
    const QPoint onCanvas(int(spread().spreadRTLeft) + at.x(), int(spread().spreadRTTop) + at.y());
    chooseFromNextPopup(CommandCaptions::kMenuMirror);
    QContextMenuEvent event(QContextMenuEvent::Mouse, onCanvas, panel->CanvasPreview()->mapToGlobal(onCanvas));
    QApplication::sendEvent(panel->CanvasPreview(), &event);
    EXPECT_EQ(log, QStringList{"Mirror ZG"});

    log.clear();
    panel->lastX = at.x();
    panel->lastY = at.y();
    g->baseLayer->sublayers.at(0)->buttonMore = true;
    chooseFromNextPopup(CommandCaptions::kMenuRemoveFromGroup);
    panel->handleLayerButtonEvents(g);
    EXPECT_EQ(log, QStringList{"Removing Image"});
    EXPECT_FALSE(g->baseLayer->sublayers.at(0)->buttonMore);

    log.clear();
    g->baseLayer->sublayers.at(0)->buttonMore = true;
    chooseFromNextPopup(QString());
    panel->handleLayerButtonEvents(g);
    EXPECT_TRUE(log.isEmpty()) << "dismissed";
}

TEST_F(ContextMenu, ToolbarCropAndLockButtonsSetAndDropTheCropPicture)
{
    ZeelGroupPtr g = addGroup(1500, 500, 2000);
    const LayerPtr item = g->baseLayer->sublayers.at(0);
    item->buttonCrop = true;
    panel->handleLayerButtonEvents(g);
    EXPECT_TRUE(panel->CropItLikeItsHot);
    EXPECT_TRUE(panel->CCCrop1()->isVisible());
    EXPECT_EQ(panel->cropPicture, item->p());
    EXPECT_FALSE(panel->cropPicture.isNull());

    panel->cropLayerPicture = QImage(4, 4, QImage::Format_ARGB32);
    item->buttonLockCrop = true;
    item->lockCrop = true;
    panel->handleLayerButtonEvents(g);
    EXPECT_FALSE(item->lockCrop) << "unlocked";
    EXPECT_FALSE(panel->cropPicture.isNull()) << "kept while unlocking";
    panel->handleLayerButtonEvents(g);
    EXPECT_TRUE(item->lockCrop);
    EXPECT_TRUE(panel->cropPicture.isNull());
    EXPECT_TRUE(panel->cropLayerPicture.isNull());
}

} // namespace
