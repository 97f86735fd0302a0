// The themed labels, rectangle, text area and list box: what each takes at
// opening, in which order, and how the list box paints its cells.
#include "WidgetTestSupport.h"
#include "widgets/WQListbox.h"
#include "widgets/WQRectangle.h"
#include "widgets/WQTextArea.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSLabelLightSmall.h"
#include "widgets/ZSLabelStandard.h"
#include "widgets/ZSLabelStandardSmall.h"

#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Lays a label out as a window layout would: opaque, bold, 18 points, light grey.
template <typename Label>
Label* laidOut(QWidget* parent, bool bold = true, bool transparent = false)
{
    auto* label = new Label(parent);
    label->setText(QStringLiteral("Album name"));
    label->setTextSize(18);
    label->setBold(bold);
    label->setTextColor(QColor(0xE6, 0xE6, 0xE6));
    label->setTransparent(transparent);
    return label;
}

} // namespace

TEST(ThemedLabels, EachClassTakesItsStyleAtOpeningAndKeepsWhatItDoesNotSet)
{
    StartupTheme theme;
    HostWindow host;
    auto* standard = laidOut<ZSLabelStandard>(&host);
    auto* standardSmall = laidOut<ZSLabelStandardSmall>(&host, false);
    auto* light = laidOut<ZSLabelLight>(&host);
    auto* lightTransparent = laidOut<ZSLabelLight>(&host, false, true);
    auto* lightSmall = laidOut<ZSLabelLightSmall>(&host);
    auto* heading = laidOut<ZSLabelHeading>(&host, false);
    ASSERT_TRUE(host.showAndWait());

    const struct {
        ThemedLabel* label;
        int size;
        QRgb colour;
        bool bold;
        bool transparent;
    } cases[] = {
        {standard, 11, 0x424242, true, true},     {standardSmall, 10, 0x424242, false, true},
        {light, 11, 0x999999, true, false},       {lightTransparent, 11, 0x999999, false, true},
        {lightSmall, 10, 0x999999, true, true},   {heading, 13, 0x424242, true, true},
    };
    for (const auto& each : cases) {
        const char* name = each.label->metaObject()->className();
        EXPECT_EQ(each.label->TextFont(), "Helvetica Neue Ultra Light") << name;
        EXPECT_EQ(each.label->TextSize(), each.size) << name;
        EXPECT_EQ(each.label->TextColor().rgb() & 0xFFFFFF, each.colour) << name;
        EXPECT_EQ(each.label->Bold(), each.bold) << name;
        EXPECT_EQ(each.label->Transparent(), each.transparent) << name;
    }
}

TEST(ThemedLabels, TheOwnersOpenHandlerRunsAfterTheStyleAndALaterThemeChangeReachesOnlyNewLabels)
{
    StartupTheme theme;
    HostWindow host;
    auto* label = new ZSLabelStandard(&host);
    QColor colourSeenAtOpen;
    QObject::connect(label, &ZSLabelStandard::Open, [&] {
        colourSeenAtOpen = label->TextColor();
        label->setTextColor(QColor(0, 148, 174));
    });
    ASSERT_TRUE(host.showAndWait());
    EXPECT_EQ(colourSeenAtOpen, QColor(0x42, 0x42, 0x42));
    EXPECT_EQ(label->TextColor(), QColor(0, 148, 174));

    widgetEnvironment().theme.dayModeTextColor = QColor(1, 2, 3);
    auto* opened = new ZSLabelStandard(&host);
    opened->show();
    EXPECT_EQ(label->TextColor(), QColor(0, 148, 174));
    EXPECT_EQ(opened->TextColor(), QColor(1, 2, 3));
}

TEST(ThemedRectangle, TakesTheLightBackgroundWhateverItWasGiven)
{
    StartupTheme theme;
    HostWindow host;
    auto* panel = new WQRectangle(&host);
    panel->setGeometry(10, 10, 100, 80);
    panel->FillColor = QColor(0, 0, 255);
    ASSERT_TRUE(host.showAndWait());
    EXPECT_EQ(panel->FillColor, QColor(0xF2, 0xF2, 0xF2));
    EXPECT_EQ(rgbAt(shot(panel), 50, 40), 0xF2F2F2u);
}

TEST(ThemedTextArea, TakesTheLightBackgroundAndKeepsItsTextColour)
{
    StartupTheme theme;
    HostWindow host;
    auto* area = new WQTextArea(&host);
    area->setBackgroundColor(QColor(255, 255, 255));
    QPalette colours = area->palette();
    colours.setColor(QPalette::Text, QColor(10, 20, 30));
    area->setPalette(colours);
    ASSERT_TRUE(host.showAndWait());
    EXPECT_EQ(area->BackgroundColor(), QColor(0xF2, 0xF2, 0xF2));
    EXPECT_EQ(area->palette().color(QPalette::Text), QColor(10, 20, 30));
}

namespace {

class ListboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = new WQListbox(&host);
        list->setGeometry(10, 10, 120, 100);
        list->addItems({"Helvetica", "Georgia", "Courier"});
        list->item(1)->setSelected(true);
    }

    QRgb at(int row, int x)
    {
        const QRect cell = list->visualItemRect(list->item(row));
        const QPoint inList = list->viewport()->mapTo(list, cell.topLeft());
        return rgbAt(shot(list), inList.x() + x, inList.y() + cell.height() / 2);
    }

    int rowWidth() { return list->viewport()->width(); }

    StartupTheme theme;
    HostWindow host;
    WQListbox* list = nullptr;
};

} // namespace

TEST_F(ListboxTest, RowsAreWhiteAndSelectedRowsGreyWithTheirOwnTextColours)
{
    ASSERT_TRUE(host.showAndWait());
    EXPECT_EQ(at(0, rowWidth() - 2), 0xFFFFFFu);
    EXPECT_EQ(at(1, rowWidth() - 2), 0x999999u);

    // Text: dark ink on plain rows, white ink on the selected one.
    bool darkInk = false;
    bool whiteInk = false;
    for (int x = 4; x < 60; ++x) {
        darkInk = darkInk || qRed(at(0, x)) < 0x60;
        whiteInk = whiteInk || at(1, x) == 0xFFFFFFu;
    }
    EXPECT_TRUE(darkInk);
    EXPECT_TRUE(whiteInk);
}

TEST_F(ListboxTest, AWindowThatPaintsACellKeepsTheColourTheListBoxSet)
{
    list->CellBackgroundPaint = [](QPainter&, const QSize&, int row, int) { return row == 1; };
    list->CellTextPaint = [](QPainter& g, const QSize&, int, int, int, int) {
        g.drawRect(QRect(0, 0, 30, 30)); // no colour of its own
        return true;
    };
    ASSERT_TRUE(host.showAndWait());
    EXPECT_NE(at(1, rowWidth() - 2), 0x999999u); // background left to the window
    EXPECT_EQ(at(1, 10), 0xFFFFFFu);             // white ink on the selected row
    EXPECT_EQ(at(0, 10), 0x000000u);             // txtColor elsewhere
    EXPECT_EQ(at(0, rowWidth() - 2), 0xFFFFFFu);
}

TEST_F(ListboxTest, OpensWithoutBorderOrFocusRingEvenWhenAskedFor)
{
    list->setBorder(true);
    list->setUseFocusRing(true);
    QSignalSpy opened(list, &WQListbox::Open);
    QObject::connect(list, &WQListbox::Open, [this] { list->setBorder(true); });
    ASSERT_TRUE(host.showAndWait());
    EXPECT_EQ(opened.count(), 1);
    EXPECT_FALSE(list->Border());
    EXPECT_FALSE(list->UseFocusRing());
    list->setBorder(true); // obeyed after opening
    EXPECT_TRUE(list->Border());
}

TEST_F(ListboxTest, ALongCellTextEndsInAnEllipsis)
{
    list->item(0)->setText(QString(80, QLatin1Char('M')));
    ASSERT_TRUE(host.showAndWait());
    // No ink in the last columns of the row: the text was shortened to fit.
    bool inkAtEnd = false;
    for (int x = rowWidth() - 3; x < rowWidth(); ++x)
        inkAtEnd = inkAtEnd || at(0, x) != 0xFFFFFFu;
    EXPECT_FALSE(inkAtEnd);
    EXPECT_EQ(list->Cell(0, 0).size(), 80);
}
