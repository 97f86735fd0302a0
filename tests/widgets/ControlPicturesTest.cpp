// Writes a picture of every control, in its main states, at single and
// double density into the build folder (widget-pictures/), for a reviewer
// to look at, and checks that each picture was drawn.
#include "WidgetTestSupport.h"
#include "widgets/PictureResources.h"
#include "widgets/WQButton.h"
#include "widgets/WQColorSelector.h"
#include "widgets/WQListbox.h"
#include "widgets/WQPopup.h"
#include "widgets/WQRectangle.h"
#include "widgets/WQSlider.h"
#include "widgets/WQTextArea.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSLabelLightSmall.h"
#include "widgets/ZSLabelStandard.h"
#include "widgets/ZSLabelStandardSmall.h"
#include "widgets/ZSPopup.h"
#include "widgets/ZSPopupFake.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/ZSScrollBar.h"

#include <QDir>
#include <QImageReader>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One sheet: a light panel holding a few instances of one control.
using SheetBuilder = std::function<void(QWidget* sheet)>;

struct Sheet {
    const char* name;
    QSize size;
    SheetBuilder build;
};

template <typename Button>
Button* stateButton(QWidget* sheet, int x, const char* state)
{
    auto* button = new Button(sheet);
    button->setGeometry(x, 8, 120, 33);
    button->setState(QString::fromLatin1(state));
    return button;
}

QList<Sheet> sheets()
{
    return {
        {"ZSButtonPicture", {400, 50}, [](QWidget* sheet) {
             int x = 8;
             for (const char* state : {"up", "hover", "down"}) {
                 auto* button = stateButton<ZSButtonPicture>(sheet, x, state);
                 button->pictureUp = PictureResources::picture(QStringLiteral("greyok"));
                 button->pictureHover = PictureResources::picture(QStringLiteral("greycancel"));
                 button->pictureDown = PictureResources::picture(QStringLiteral("greysave"));
                 button->setBGColorForStupidWindoze(QColor(234, 234, 234));
                 x += 128;
             }
         }},
        {"ZSButtonIcon", {400, 50}, [](QWidget* sheet) {
             int x = 8;
             for (const char* state : {"up", "hover", "down"}) {
                 auto* button = stateButton<ZSButtonIcon>(sheet, x, state);
                 const QImage icon = PictureResources::picture(QStringLiteral("knob"));
                 button->iconPictureUp = button->iconPictureHover = button->iconPictureDown = icon;
                 button->colorUp = QColor(51, 51, 51);
                 button->colorHover = QColor(34, 34, 34);
                 button->colorDown = QColor(0, 148, 174);
                 x += 128;
             }
         }},
        {"WQButton", {400, 50}, [](QWidget* sheet) {
             int x = 8;
             for (const char* state : {"up", "hover", "down"}) {
                 auto* button = new WQButton(sheet);
                 button->setGeometry(x, 10, 100, 30);
                 button->ButtonType = 3;
                 button->setBGColorForStupidWindoze(QColor(242, 242, 242));
                 button->setCaption(QStringLiteral("Save"));
                 button->ensurePolished();
                 button->forcerefresh();
                 button->setState(QString::fromLatin1(state));
                 x += 128;
             }
         }},
        {"ZSPopup", {400, 40}, [](QWidget* sheet) {
             auto* popup = new ZSPopup(sheet);
             popup->setGeometry(8, 8, 160, 23);
             popup->setCurrentText(QStringLiteral("Adobe RGB (1998)"));
             auto* fake = new ZSPopupFake(sheet);
             fake->setGeometry(180, 8, 100, 22);
             fake->setCurrentText(QStringLiteral("A font name far too long for the field"));
             auto* lines = new WQPopup(sheet);
             lines->setGeometry(300, 8, 64, 22);
             lines->setCurrentText(QStringLiteral("1.25"));
         }},
        {"ZSRadioBox", {300, 40}, [](QWidget* sheet) {
             auto* chosen = new ZSRadioBox(sheet);
             chosen->setGeometry(8, 8, 130, 20);
             chosen->setCaption(QStringLiteral("Beside the project"));
             chosen->setState(true);
             chosen->setTextColor(QColor(0x66, 0x66, 0x66));
             auto* other = new ZSRadioBox(sheet);
             other->setGeometry(150, 8, 130, 25);
             other->setCaption(QStringLiteral("Custom folder"));
             other->setTextColor(QColor(0x66, 0x66, 0x66));
         }},
        {"ZSScrollBar", {160, 130}, [](QWidget* sheet) {
             auto* vertical = new ZSScrollBar(sheet);
             vertical->setGeometry(8, 8, 15, 114);
             vertical->BackgroundColorResting = QColor(0xF2, 0xF2, 0xF2);
             vertical->setMaximum(100);
             vertical->setValue(30);
             auto* horizontal = new ZSScrollBar(sheet);
             horizontal->setGeometry(32, 8, 120, 12);
             horizontal->BackgroundColorResting = QColor(0xDA, 0xDA, 0xDA);
             horizontal->CustomKnobColor = true;
             horizontal->KnobColor = QColor(0x99, 0x99, 0x99);
             horizontal->setMaximum(400);
             horizontal->setValue(400);
         }},
        {"WQColorSelector", {200, 40}, [](QWidget* sheet) {
             auto* colour = new WQColorSelector(sheet);
             colour->setGeometry(8, 8, 45, 20);
             colour->c = QColor(0, 148, 174);
             auto* transparent = new WQColorSelector(sheet);
             transparent->setGeometry(64, 8, 45, 20);
             transparent->trans = true;
             auto* font = new WQColorSelector(sheet);
             font->setGeometry(120, 8, 49, 22);
             font->c = QColor(200, 30, 30);
         }},
        {"WQSlider", {300, 80}, [](QWidget* sheet) {
             auto* plain = new WQSlider(sheet);
             plain->setGeometry(8, 8, 126, 20);
             plain->setValue(30);
             auto* crop = new WQSlider(sheet);
             crop->setGeometry(150, 8, 136, 28);
             crop->OverRideBGcolor = true;
             crop->min = 10;
             crop->max = 200;
             crop->setValue(100);
             auto* top = new WQSlider(sheet);
             top->setGeometry(8, 40, 126, 20);
             top->joinedTop = true;
             top->max = 250;
             top->setValue(50);
             auto* bottom = new WQSlider(sheet);
             bottom->setGeometry(8, 60, 126, 20);
             bottom->joinedBottom = true;
             bottom->max = 250;
             bottom->setValue(50);
         }},
        {"ThemedLabels", {300, 110}, [](QWidget* sheet) {
             auto place = [sheet](ThemedLabel* label, int y, const char* text) {
                 label->setParent(sheet);
                 label->setGeometry(8, y, 280, 18);
                 label->setText(QString::fromLatin1(text));
             };
             place(new ZSLabelHeading, 4, "ZSLabelHeading: Output in progress");
             place(new ZSLabelStandard, 24, "ZSLabelStandard: Album name");
             place(new ZSLabelStandardSmall, 44, "ZSLabelStandardSmall: mm");
             place(new ZSLabelLight, 64, "ZSLabelLight: JPEG quality");
             place(new ZSLabelLightSmall, 84, "ZSLabelLightSmall: 24 spreads");
         }},
        {"WQRectangleAndTextArea", {300, 110}, [](QWidget* sheet) {
             auto* panel = new WQRectangle(sheet);
             panel->setGeometry(8, 8, 120, 90);
             auto* area = new WQTextArea(sheet);
             area->setGeometry(140, 8, 150, 90);
             area->setFrameShape(QFrame::NoFrame);
             area->setPlainText(QStringLiteral("Dear client,\nyour album is ready for review."));
         }},
        {"WQListbox", {160, 100}, [](QWidget* sheet) {
             auto* list = new WQListbox(sheet);
             list->setGeometry(8, 8, 140, 84);
             list->addItems({"Helvetica", "Georgia", "A rather long font family name", "Courier"});
             list->item(1)->setSelected(true);
         }},
    };
}

QImage renderSheet(const Sheet& sheet, int scale)
{
    HostWindow panel(QColor(0xF2, 0xF2, 0xF2), sheet.size);
    panel.ensurePolished();
    setWidgetRetina(scale);
    sheet.build(&panel);
    for (QWidget* child : panel.findChildren<QWidget*>())
        child->ensurePolished();
    // Opening sets the scale from the (single-density) test screen; the
    // sheet is drawn for the density asked for.
    setWidgetRetina(scale);
    for (WQButton* button : panel.findChildren<WQButton*>()) {
        const QString state = button->state();
        button->forcerefresh();
        button->setState(state);
    }
    for (ZSScrollBar* bar : panel.findChildren<ZSScrollBar*>())
        bar->drawKnobPicture();
    QImage picture(sheet.size * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::white);
    panel.render(&picture);
    return picture;
}

} // namespace

TEST(ControlPictures, EveryControlIsWrittenAtSingleAndDoubleDensity)
{
    StartupTheme theme;
    const QString folder = QStringLiteral(WIDGET_PICTURES_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const Sheet& sheet : sheets()) {
        for (int scale : {1, 2}) {
            const QImage picture = renderSheet(sheet, scale);
            const QString path = QStringLiteral("%1/%2@%3x.png").arg(folder, QLatin1String(sheet.name)).arg(scale);
            ASSERT_TRUE(picture.save(path)) << path.toStdString();

            QImageReader reader(path);
            EXPECT_EQ(reader.size(), sheet.size * scale) << sheet.name;
            // Something beyond the panel colour was drawn.
            const QImage written = reader.read().convertToFormat(QImage::Format_RGB32);
            int otherPixels = 0;
            for (int y = 0; y < written.height(); ++y) {
                for (int x = 0; x < written.width(); ++x)
                    otherPixels += rgbAt(written, x, y) != 0xF2F2F2u ? 1 : 0;
            }
            EXPECT_GT(otherPixels, 50) << sheet.name << " at " << scale;
        }
    }
}
