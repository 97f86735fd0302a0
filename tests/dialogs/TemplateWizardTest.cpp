// The template wizard: the counts it offers, layout strings from typed
// counts, the group refitted around its centre, and the window on the real
// editor: total and warning, columns and rows, the preview (which leaves
// the current layout code alone), and OK storing and applying a layout.
#include "DialogFixture.h"

#include "../model/GroupFixtures.h"

#include "dialogs/TemplateWizardRules.h"
#include "dialogs/WindowCreateTemplateWizard.h"
#include "editor/TemplateWizardOpener.h"
#include "editor/groups/GroupResize.h"
#include "model/LayoutCandidates.h"
#include "model/LayoutStrings.h"
#include "widgets/ZSRadioBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

using namespace TemplateWizardRules;

TEST(TemplateWizardRules, PrefilledCountsAddUpToTheImageCount)
{
    const QList<QPair<int, QString>> cases = {{1, "1"},       {2, "1,1"},         {4, "1,2,1"},
                                              {5, "1,2,2"},   {6, "1,2,3,0"},     {7, "1,2,3,1"},
                                              {12, "1,2,3,4,2"}, {40, "1,2,3,4,5,6,7,8,4"}};
    for (const auto& [n, counts] : cases) {
        EXPECT_EQ(prefilledCounts(n), counts) << n;
        EXPECT_EQ(total(counts), n);
    }
    EXPECT_EQ(total("3,,2"), 5);
}

TEST(TemplateWizardRules, LayoutStringsFromCounts)
{
    struct Case {
        const char* counts;
        bool columns;
        int n;
        const char* code;
    } cases[] = {
        {"1,2,1", true, 4, "1|2|1"},   {"2,1,2", true, 5, "2|1|2"},   {"2,1,2", false, 5, "2/1/2"},
        {"3,3", false, 6, "3/3"},      {"1,1,1,1", true, 4, "4|0"},   {"1,1,1,1,1", false, 5, "5/0"},
        {"1", true, 1, "1|0"},         {"1", false, 1, "1/0"},        {"1,2,3,0", true, 6, "1|2|3"},
        {"1,0,0,0,2", true, 3, "1|2"}, {"10,0,10", true, 20, "10|10"}, {"2,05", true, 7, "2|5"},
        {",2,,2,", true, 4, "2|2"},    {"1,01", true, 2, "2|0"},      {"6", true, 6, "6"},
        {"6", false, 6, "6"},          {"4,0", true, 4, "4"},         {"0,3,3", true, 6, "0|3|3"},
        {"1,,,,,2", true, 3, "1||2"},  {"1,,,,2", true, 3, "1|2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertToLayoutString(c.counts, c.columns, c.n), QString::fromLatin1(c.code)) << c.counts;
    EXPECT_TRUE(hasEmptyCount("0,3,3"));
    EXPECT_TRUE(hasEmptyCount("1,,,,,2"));
    EXPECT_FALSE(hasEmptyCount("1,2,3,0"));
    EXPECT_FALSE(hasEmptyCount("6"));
    EXPECT_EQ(countsOfCode("4|0", true), QStringLiteral("4,0"));
    EXPECT_EQ(countsOfCode("3/3", false), QStringLiteral("3,3"));
}

TEST(TemplateWizardRules, TheGroupIsRefittedAroundItsCentreWithinTheSpread)
{
    using GroupEditing::DesignFrame;
    struct Case {
        DesignFrame before;
        double r;
        DesignFrame after;
    } cases[] = {
        {{1000, 500, 1200, 800, 0}, 3, {1000, 700, 1200, 400, 1200}},
        {{1000, 500, 1200, 800, 0}, 0.5, {1300, 300, 600, 1200, 1200}},
        {{1000, 50, 1200, 800, 0}, 0.5, {1300, 0, 600, 1200, 1200}},
        // Cut down by the spread's height: the width it had is kept.
        {{1000, 200, 3000, 2000, 0}, 1.2, {1060, 0, 2880, 2400, 3000}},
        {{1060, 0, 2880, 2400, 3000}, 1.5, {1000, 200, 3000, 2000, 3000}},
        {{1000, 500, 1200, 800, 2000}, 1, {600, 0, 2000, 2000, 2000}},
        {{6500, 500, 1200, 800, 0}, 3, {6000, 700, 1200, 400, 1200}},
    };
    for (const Case& c : cases) {
        const DesignFrame a = GroupEditing::fitToDesign(c.before, c.r, 7200, 2400);
        EXPECT_DOUBLE_EQ(a.left, c.after.left) << c.r;
        EXPECT_DOUBLE_EQ(a.top, c.after.top) << c.r;
        EXPECT_DOUBLE_EQ(a.width, c.after.width) << c.r;
        EXPECT_DOUBLE_EQ(a.height, c.after.height) << c.r;
        EXPECT_DOUBLE_EQ(a.oldWidth, c.after.oldWidth) << c.r;
    }
}

class TemplateWizard : public DialogFixture {
protected:
    ZeelGroupPtr addGroup(int images)
    {
        std::vector<GroupFixtures::ItemShape> shapes(size_t(images), GroupFixtures::ItemShape{400, 300});
        ZeelGroupPtr g = GroupFixtures::group(shapes, ModuleImage::getDefaultLayoutString(images), 1200);
        g->setWidth(1200);
        g->setHeight(800);
        g->left = 1000;
        g->top = 500;
        spread().ZeelGroups.append(g);
        spread().ResetZGIndexes();
        panel->currentZG = g;
        return g;
    }
    WindowCreateTemplateWizard* open(int images)
    {
        auto* w = WindowCreateTemplateWizard::instance(panel.get());
        w->imagecount = images;
        w->ccs = panel.get();
        w->setup();
        w->show();
        return w;
    }
    QStringList storedCodes() const
    {
        QStringList codes;
        for (int i = 1; i <= 100; ++i) {
            const QString v = prefs->getValue(QStringLiteral("extralayout%1").arg(i)).toString();
            if (!v.isEmpty())
                codes << v;
        }
        return codes;
    }
};

TEST_F(TemplateWizard, TotalWarningAndPreviewFollowTheCounts)
{
    ModuleImage::setCurrentImageLayout(QStringLiteral("2|3"));
    WindowCreateTemplateWizard* w = open(6);
    EXPECT_EQ(w->TextField2()->text(), QStringLiteral("1,2,3,0"));
    EXPECT_EQ(w->TextField1()->text(), QStringLiteral("6"));
    EXPECT_TRUE(w->Labelimagecountwarning()->isHidden());
    EXPECT_FALSE(w->previewImage.isNull());
    EXPECT_FALSE(w->Canvas1()->isHidden());
    EXPECT_LE(w->previewImage.width(), 158);
    EXPECT_LE(w->previewImage.height(), 158);
    EXPECT_EQ(ModuleImage::currentImageLayout(), QStringLiteral("2|3")) << "the preview leaves it alone";
    w->close();
    settle();

    w = open(5);
    w->TextField2()->setText(QStringLiteral("2,2"));
    EXPECT_EQ(w->TextField1()->text(), QStringLiteral("4"));
    EXPECT_EQ(w->Labelimagecountwarning()->text(), QStringLiteral("* Total images should equal 5"));
    EXPECT_FALSE(w->Labelimagecountwarning()->isHidden());
    EXPECT_TRUE(w->Canvas1()->isHidden());
    const QImage before = w->previewImage;
    w->TextField2()->setText(QStringLiteral("2,3"));
    EXPECT_TRUE(w->Labelimagecountwarning()->isHidden());
    EXPECT_FALSE(w->Canvas1()->isHidden());
    EXPECT_NE(w->previewImage, before);

    // Rows: the other box is cleared, the text says so, the preview turns.
    const QImage columns = w->previewImage;
    DialogFixture::click(w->RadioButtonRows());
    EXPECT_FALSE(w->RadioButtonCol()->state());
    EXPECT_EQ(w->LabelInstructions()->text(), QStringLiteral("Enter the number of images in each Row separated by commas."));
    EXPECT_EQ(w->convertToLayoutString(), QStringLiteral("2/3"));
    EXPECT_NE(w->previewImage.size(), columns.size());
}

TEST_F(TemplateWizard, OkRefusesCountsThatDoNotAddUpOrLeaveAnEmptyColumn)
{
    const ZeelGroupPtr g = addGroup(5);
    const QString code = g->LayoutCode;
    WindowCreateTemplateWizard* w = open(5);
    for (const char* counts : {"2,2", "0,3,2", "2,,,,,3"}) {
        answers->clear();
        w->TextField2()->setText(QString::fromLatin1(counts));
        w->ZSButtonPicture1_Action();
        EXPECT_EQ(answers->askedTexts().join(" | "), QStringLiteral("Please make sure images add up to 5")) << counts;
    }
    EXPECT_EQ(g->LayoutCode, code);
    EXPECT_TRUE(storedCodes().isEmpty());
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(TemplateWizard, OkStoresANewCodeAndAppliesItWithAnUndoState)
{
    const ZeelGroupPtr g = addGroup(6);
    panel->getPossibleZeellayouts(false, -1);
    WindowCreateTemplateWizard* w = open(6);
    DialogFixture::click(w->RadioButtonRows());
    // Rows no design for six images offers yet.
    QString counts;
    for (const char* c : {"1,4,1", "4,1,1", "1,1,4", "2,1,3", "3,1,2", "1,3,2"})
        if (!ModuleImage::currentImageLayouts().contains(QString::fromLatin1(c).replace(u',', u'/'))) {
            counts = QString::fromLatin1(c);
            break;
        }
    ASSERT_FALSE(counts.isEmpty());
    const QString code = QString(counts).replace(u',', u'/');
    w->TextField2()->setText(counts);
    QPointer<WindowCreateTemplateWizard> guard(w);
    w->ZSButtonPicture1_Action();
    EXPECT_EQ(answers->askedTexts().join(" | "), QString());
    EXPECT_EQ(storedCodes().join(" "), code);
    EXPECT_TRUE(ModuleImage::currentImageLayouts().contains(code));
    EXPECT_EQ(g->LayoutCode, code);
    EXPECT_EQ(labels, QStringList{"Custom Layout"});
    // Resized around its old centre (1600, 900).
    EXPECT_NEAR(g->left + g->width() / 2, 1600, 0.01);
    EXPECT_NEAR(g->top + g->height() / 2, 900, 0.01);
    settle();
    EXPECT_TRUE(!guard || !guard->isVisible()) << "closed";
}

TEST_F(TemplateWizard, ADuplicateIsAppliedButNotStored)
{
    const ZeelGroupPtr g = addGroup(4);
    panel->getPossibleZeellayouts(false, -1);
    ASSERT_TRUE(ModuleImage::currentImageLayouts().contains(QStringLiteral("4|0")));
    WindowCreateTemplateWizard* w = open(4);
    w->TextField2()->setText(QStringLiteral("1,1,1,1"));
    w->ZSButtonPicture1_Action();
    EXPECT_EQ(answers->askedTexts().join(" | "), QStringLiteral("Order off the menu.  That option exists already :)"));
    EXPECT_TRUE(storedCodes().isEmpty());
    EXPECT_EQ(g->LayoutCode, QStringLiteral("4|0"));
    EXPECT_EQ(w->TextField2()->text(), QStringLiteral("4,0"));
}

TEST_F(TemplateWizard, AtMostFortyOwnCodesAreKept)
{
    for (int i = 1; i <= 40; ++i)
        prefs->setValue(QStringLiteral("extralayout%1").arg(i), QStringLiteral("%1|%2").arg(i).arg(41 - i));
    addGroup(7);
    WindowCreateTemplateWizard* w = open(7);
    w->TextField2()->setText(QStringLiteral("2,2,3"));
    w->ZSButtonPicture1_Action();
    const QStringList codes = storedCodes();
    EXPECT_EQ(codes.size(), 40);
    EXPECT_EQ(codes.first(), QStringLiteral("2|39")) << "the oldest went";
    EXPECT_EQ(codes.last(), QStringLiteral("2|2|3"));
}

TEST_F(TemplateWizard, CancelStoresNothingAndANewOpeningStartsAfresh)
{
    const ZeelGroupPtr g = addGroup(5);
    const QString code = g->LayoutCode;
    WindowCreateTemplateWizard* w = open(5);
    DialogFixture::click(w->RadioButtonRows());
    w->TextField2()->setText(QStringLiteral("2,3"));
    w->ZSButtonPicture2_Action();
    settle();
    EXPECT_EQ(g->LayoutCode, code);
    EXPECT_TRUE(storedCodes().isEmpty());
    w = open(5);
    EXPECT_TRUE(w->RadioButtonCol()->state());
    EXPECT_EQ(w->TextField2()->text(), QStringLiteral("1,2,2"));
}

TEST_F(TemplateWizard, TheDesignsGridsCustomCellOpensTheWizardForTheGroup)
{
    QList<qint64> opened;
    TemplateWizardOpener::install([&](ccZeel&, qint64 count) { opened << count; });
    addGroup(9);
    panel->createTemplateWizard();
    EXPECT_EQ(opened, QList<qint64>{9});
}

} // namespace
