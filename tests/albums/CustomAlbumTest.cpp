// The custom album form as a photographer uses it: the preview's size rule
// and labels, the last-used entries, creating an album, and giving the open
// album a new size with its design fitted to it.
#include "support/GuiThreadLoads.h"
#include "support/ScriptedAnswers.h"

#include "albums/AlbumFormHost.h"
#include "albums/AlbumGeometry.h"
#include "albums/AlbumRefit.h"
#include "albums/CCCustomAlbum.h"
#include "albums/CustomAlbumPreview.h"
#include "albums/WindowResizeAlbum.h"
#include "model/LayoutStrings.h"
#include "model/ModuleUndoRedo.h"
#include "model/ZeelGroup.h"
#include "../model/GroupFixtures.h"
#include "DrawnGroup.h"
#include "FakeAlbumHost.h"
#include "widgets/ZSButtonIcon.h"
#include "app/AppContext.h"
#include "model/ColorPicture.h"
#include "model/FolvaneProject.h"
#include "model/Layer.h"
#include "model/OpenAlbum.h"
#include "model/Spread.h"
#include "model/TextPicture.h"
#include "prefs/Preferences.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandardSmall.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"

#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <new>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class CustomAlbum : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedPrefs = appContext().prefs;
        m_savedProject = appContext().currentProject;
        prefs = std::make_unique<Preferences>();
        appContext().prefs = prefs.get();
        appContext().currentProject = [this] { return host.album.get(); };
        setAlbumFormHost(&host);
        // The groups and text boxes measure themselves against the open album.
        OpenAlbum::install([this]() -> std::optional<OpenAlbum::Size> {
            if (!host.album)
                return std::nullopt;
            return OpenAlbum::Size{host.album->Width(), host.album->Height(), host.album->Trim, host.album->DPI};
        });
    }
    void TearDown() override
    {
        form.reset();
        OpenAlbum::install({});
        setAlbumFormHost(nullptr);
        appContext().prefs = m_savedPrefs;
        appContext().currentProject = m_savedProject;
    }
    CCCustomAlbum& makeForm()
    {
        form = std::make_unique<CCCustomAlbum>();
        return *form;
    }
    void type(CCTextFieldSmall* field, const QString& text) { field->setTextDefault(text); }
    // The open album, width x height, with one empty spread.
    Spread& openAlbumOfOneSpread(double width, double height)
    {
        host.album = std::make_shared<FolvaneProject>();
        host.album->setWidth(width);
        host.album->setHeight(height);
        auto spread = std::make_shared<Spread>();
        spread->vqp = host.album.get();
        host.album->Spreads << spread;
        return *spread;
    }
    QString pref(const char* key) const { return prefs->getValue(QLatin1String(key)).toString(); }

    std::unique_ptr<Preferences> prefs;
    FakeMainWindow host;
    std::unique_ptr<CCCustomAlbum> form;
    ScriptedAnswers answers;

private:
    Preferences* m_savedPrefs = nullptr;
    std::function<FolvaneProject*()> m_savedProject;
};

TEST(CustomAlbumPreviewRule, SizesAndLabels)
{
    using CustomAlbumPreview::usableSize;
    EXPECT_TRUE(usableSize(6000, 3000));
    EXPECT_TRUE(usableSize(24000, 12000)) << "20 x 20 inches at 600 DPI: exactly 288,000,000 pixels";
    EXPECT_FALSE(usableSize(24000, 12000.001));
    EXPECT_TRUE(usableSize(32760, 100)) << "27.3 inches at 600 DPI";
    EXPECT_FALSE(usableSize(32772, 100));
    EXPECT_FALSE(usableSize(100, 32767));
    EXPECT_FALSE(usableSize(0, 3000));
    EXPECT_FALSE(usableSize(6000, -1));

    using AlbumGeometry::labelNumber;
    EXPECT_EQ(labelNumber(20), "20");
    EXPECT_EQ(labelNumber(21), "21");
    EXPECT_EQ(labelNumber(10.5), "10.5");
    EXPECT_EQ(labelNumber(0.25), ".25");
    EXPECT_EQ(labelNumber(-0.25), "-.25");
    EXPECT_EQ(labelNumber(-3), "-3");
    EXPECT_EQ(labelNumber(1.006), "1.01");
    EXPECT_EQ(labelNumber(0), "0");
}

TEST_F(CustomAlbum, PreviewPaintDecidesWhetherCreateActs)
{
    CCCustomAlbum& f = makeForm();
    QImage surface(350, 218, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        QPainter g(&surface);
        f.Canvas1_Paint(g);
    };
    paint();
    EXPECT_TRUE(f.validSize);
    // The defaults draw the spread 280 x 140 at (35, 39) with a 4-point trim
    // band, a white page area and the spine at x 175.
    EXPECT_EQ(surface.pixelColor(36, 40), QColor(0xD9, 0xD9, 0xD9));
    EXPECT_EQ(surface.pixelColor(100, 100), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(surface.pixelColor(175, 100), QColor(0xD9, 0xD9, 0xD9));
    EXPECT_EQ(surface.pixelColor(5, 5), QColor(0xF2, 0xF2, 0xF2));

    type(f.TextFieldDPI(), "");
    paint();
    EXPECT_FALSE(f.validSize);
    EXPECT_EQ(surface.pixelColor(100, 60), QColor(0xEA, 0xEA, 0xEA)) << "the fallback shape, greyed";
    emit f.ZSButtonPicture1()->Action();
    EXPECT_FALSE(host.album) << "Create does nothing while the size is refused";
    EXPECT_TRUE(answers.asked().isEmpty());

    type(f.TextFieldDPI(), "300");
    paint();
    EXPECT_TRUE(f.validSize);
}

TEST_F(CustomAlbum, KeysMoveTheFocusAndWarnAboutFileNameCharacters)
{
    CCCustomAlbum& f = makeForm();
    f.show();
    QApplication::setActiveWindow(&f);
    f.TextFieldName()->TextField1()->setFocus();
    QTest::keyClick(f.TextFieldName()->TextField1(), Qt::Key_Tab);
    EXPECT_TRUE(f.TextFieldWidth()->TextField1()->hasFocus());
    QTest::keyClick(f.TextFieldWidth()->TextField1(), Qt::Key_Tab);
    EXPECT_TRUE(f.TextFieldHeight()->TextField1()->hasFocus());
    QTest::keyClick(f.TextFieldDPI()->TextField1(), Qt::Key_Tab);
    EXPECT_TRUE(f.TextFieldName()->TextField1()->hasFocus());
    QTest::keyClick(f.TextFieldName()->TextField1(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(f.TextFieldDPI()->TextField1()->hasFocus());

    f.TextFieldName()->TextField1()->setFocus();
    QTest::keyClicks(f.TextFieldName()->TextField1(), "a:b");
    ASSERT_EQ(answers.askedTexts(), QStringList{"Please do not use these characters:  \\/*?\"<>|:,"});
    EXPECT_EQ(f.TextFieldName()->textDefault(), "a:b") << "the character still goes in";
    f.TextFieldName()->TextField1()->insert("/x"); // pasted: no warning
    EXPECT_EQ(answers.asked().size(), 1);

    f.ZSPopupUnits()->setCurrentText("mm");
    f.ZSPopupUnits()->fireChange();
    EXPECT_EQ(f.LabelTrimUnits()->text(), "mm");
    EXPECT_EQ(f.TextFieldTrim()->textDefault(), ".25") << "the trim is read in mm from now on";
}

TEST_F(CustomAlbum, SwitchingTheUnitKeepsTheTypedNumbersAndReadsThemInTheNewUnit)
{
    // Nothing is converted: the texts stand as typed, the trim label shows
    // the new unit, and the numbers are measured in it from then on.
    struct Case {
        const char* from;
        const char* width;
        const char* height;
        const char* trim;
        const char* to;
    } cases[] = {
        {"inches", "10", "10", ".25", "mm"},
        {"mm", "300", "200", "3", "inches"},
        {"inches", "", "10x", "abc", "mm"}, // no number: left to the preview
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.width + " x " + c.height + ", " + c.trim);
        prefs->setValue("lastAlbumUnits", c.from);
        CCCustomAlbum& f = makeForm();
        type(f.TextFieldWidth(), c.width);
        type(f.TextFieldHeight(), c.height);
        type(f.TextFieldTrim(), c.trim);
        type(f.TextFieldDPI(), "300");
        f.ZSPopupUnits()->setCurrentText(c.to);
        f.ZSPopupUnits()->fireChange();
        EXPECT_EQ(f.TextFieldWidth()->textDefault(), c.width);
        EXPECT_EQ(f.TextFieldHeight()->textDefault(), c.height);
        EXPECT_EQ(f.TextFieldTrim()->textDefault(), c.trim);
        EXPECT_EQ(f.TextFieldDPI()->textDefault(), "300");
        EXPECT_EQ(f.LabelTrimUnits()->text(), c.to);
    }
}

TEST_F(CustomAlbum, OpensWithTheLastUsedEntries)
{
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {{"", "10"}, {"35", "35"}, {"20.0", "20"}, {"5", "10"}, {"150", "10"}, {"many", "10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs->setValue("lastAlbumSpreadCount", c.stored);
        CCCustomAlbum& f = makeForm();
        EXPECT_EQ(f.ZSPopupSpreadCount()->Options.size(), 91);
        EXPECT_EQ(f.ZSPopupSpreadCount()->CurrentText(), QString::fromLatin1(c.shown));
    }
    CCCustomAlbum& defaults = makeForm();
    EXPECT_EQ(defaults.TextFieldWidth()->textDefault(), "10");
    EXPECT_EQ(defaults.TextFieldTrim()->textDefault(), ".25");
    EXPECT_EQ(defaults.ZSPopupUnits()->CurrentText(), "inches");

    prefs->setValue("lastAlbumWidth", "8");
    prefs->setValue("lastAlbumHeight", "12");
    prefs->setValue("lastAlbumUnits", "cm");
    prefs->setValue("lastAlbumTrim", "0.1");
    prefs->setValue("lastAlbumDPI", "254");
    CCCustomAlbum& f = makeForm();
    EXPECT_EQ(f.TextFieldWidth()->textDefault(), "8");
    EXPECT_EQ(f.TextFieldHeight()->textDefault(), "12");
    EXPECT_EQ(f.ZSPopupUnits()->CurrentText(), "cm");
    EXPECT_EQ(f.LabelTrimUnits()->text(), "cm");
    EXPECT_EQ(f.TextFieldTrim()->textDefault(), "0.1");
    EXPECT_EQ(f.TextFieldDPI()->textDefault(), "254");
}

TEST_F(CustomAlbum, RefusesAnAlbumWithoutNameWidthOrHeight)
{
    struct Case {
        const char* name;
        const char* width;
        const char* height;
        const char* message;
    } cases[] = {
        {"", "", "10", "Please enter an album name!"},
        {"Wedding", "abc", "10", "It's a little bit important to enter the width of the album!"},
        {"Wedding", "-5", "", "It's a little bit important to enter the width of the album!"},
        {"Wedding", "10", "", "It's a little bit important to enter the height of the album!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        CCCustomAlbum& f = makeForm();
        type(f.TextFieldName(), c.name);
        type(f.TextFieldWidth(), c.width);
        type(f.TextFieldHeight(), c.height);
        answers.clear();
        f.rezorAlbumtime();
        EXPECT_EQ(answers.askedTexts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_FALSE(host.album);
        EXPECT_TRUE(pref("lastAlbumWidth").isEmpty());
    }
}

TEST_F(CustomAlbum, CreatesTheAlbumInPixelsOfItsResolution)
{
    struct Case {
        const char* width;
        const char* height;
        const char* trim;
        const char* dpi;
        const char* units;
        double storedWidth, storedHeight, trimPixels;
        double readWidth, readHeight;
        const char* recent;
    } cases[] = {
        {"10", "10", ".25", "300", "inches", 6000, 3000, 75, 6000, 3000, "6000,3000,inches,300"},
        {"300", "300", "3", "300", "mm", 7086.614173228347, 3543.3070866141734, 35.43307086614173, 7087, 3543,
         "7087,3543,mm,300"},
        {"10", "8", "0", "300.7", "Inches", 6014, 2405.6, 0, 6014, 2406, "6014,2406,Inches,300"},
        {"25.4", "25.4", "2.54", "254", "cm", 508, 254, 25.4, 508, 254, "508,254,cm,254"},
        {"10", "10", "-1", "300", "inches", 6000, 3000, 0, 6000, 3000, "6000,3000,inches,300"},
    };
    prefs->setValue("backgroundColorDefault", "#102030");
    // Typed in the Tab order (width, height, then the unit): 300 and 200
    // with "inches" showing, then mm, make a 300 x 200 mm album: the
    // numbers keep what was typed and are read in the new unit.
    prefs->setValue("lastAlbumUnits", "inches");
    {
        CCCustomAlbum& f = makeForm();
        type(f.TextFieldName(), "Wedding");
        type(f.TextFieldWidth(), "300");
        type(f.TextFieldHeight(), "200");
        type(f.TextFieldTrim(), "3");
        type(f.TextFieldDPI(), "300");
        f.ZSPopupUnits()->setCurrentText("mm");
        f.ZSPopupUnits()->fireChange();
        QImage surface(350, 218, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter g(&surface);
            f.Canvas1_Paint(g);
        }
        EXPECT_TRUE(f.validSize) << "300 x 200 mm is a size the preview takes";
        emit f.ZSButtonPicture1()->Action();
        ASSERT_TRUE(host.album);
        EXPECT_EQ(host.album->Units, "mm");
        EXPECT_DOUBLE_EQ(host.album->storedWidth(), 2 * 300 / 25.4 * 300);
        EXPECT_DOUBLE_EQ(host.album->storedHeight(), 200 / 25.4 * 300);
        EXPECT_DOUBLE_EQ(host.album->Trim, 3 / 25.4 * 300);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " " + c.units + " at " + c.dpi);
        host.steps.clear();
        CCCustomAlbum& f = makeForm();
        type(f.TextFieldName(), " Wedding ");
        type(f.TextFieldWidth(), c.width);
        type(f.TextFieldHeight(), c.height);
        type(f.TextFieldTrim(), c.trim);
        type(f.TextFieldDPI(), c.dpi);
        f.ZSPopupUnits()->setCurrentText(c.units);
        f.ZSPopupSpreadCount()->setCurrentText("12");
        emit f.ZSButtonPicture1()->Action();

        ASSERT_TRUE(host.album);
        const FolvaneProject& a = *host.album;
        EXPECT_EQ(a.Name, " Wedding ");
        EXPECT_EQ(a.Units, QString::fromLatin1(c.units));
        EXPECT_DOUBLE_EQ(a.DPI, QByteArray(c.dpi).toDouble());
        EXPECT_EQ(a.AlbumCompany, "Custom");
        EXPECT_TRUE(a.AlbumCompanySize.isEmpty());
        EXPECT_DOUBLE_EQ(a.storedWidth(), c.storedWidth);
        EXPECT_DOUBLE_EQ(a.storedHeight(), c.storedHeight);
        EXPECT_DOUBLE_EQ(a.Trim, c.trimPixels);
        EXPECT_EQ(a.Width(), c.readWidth);
        EXPECT_EQ(a.Height(), c.readHeight);
        ASSERT_EQ(a.Spreads.size(), 12);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(a.Spreads[i]->Order, i);
            EXPECT_EQ(a.Spreads[i]->Name(), QStringLiteral("Spread %1").arg(i + 1));
            EXPECT_EQ(a.Spreads[i]->vqp, &a);
            EXPECT_EQ(a.Spreads[i]->bgColor, Color::rgb(0x10, 0x20, 0x30));
            EXPECT_TRUE(a.Spreads[i]->ZeelGroups.isEmpty());
        }
        EXPECT_EQ(host.steps, (QStringList{"open", "editor"}));
        EXPECT_EQ(prefs->getRecentAlbumSizes().value(0), QString::fromLatin1(c.recent));
        EXPECT_EQ(pref("lastAlbumWidth"), QString::fromLatin1(c.width));
        EXPECT_EQ(pref("lastAlbumTrim"), QString::fromLatin1(c.trim));
        EXPECT_EQ(pref("lastAlbumDPI"), QString::fromLatin1(c.dpi));
        EXPECT_EQ(pref("lastAlbumUnits"), QString::fromLatin1(c.units));
        EXPECT_EQ(pref("lastAlbumSpreadCount"), "12");
    }
    // The entries reached the preferences file, and the next form opens with them.
    EXPECT_EQ(Preferences().getValue("lastAlbumTrim").toString(), "-1");
    EXPECT_EQ(makeForm().ZSPopupSpreadCount()->CurrentText(), "12");
}

// The resize form shows the album's own size, its whole pixels in its units,
// not the numbers it was made from: 7087 x 3543 pixels at 300 dpi are about
// 300.0163 x 299.974 mm, and each text, read back by the form, gives the
// album's pixels again. Each text fits its field whole in the desktop's font.
TEST_F(CustomAlbum, ResizeModeShowsTheAlbumsExactSizeWholeInItsFields)
{
    struct Case {
        const char* units;
        double width, height, trim, dpi;
        const char* shownWidth;
        const char* shownHeight;
        const char* shownTrim;
    };
    const Case cases[] = {
        {"inches", 6000, 3000, 75, 300, "10", "10", "0.25"},
        {"mm", 7087, 3543, 0, 300, "300.0163", "299.974", "0"},
        {"Inches", 7200, 2550, 37.5, 300, "12", "8.5", "0.125"},
        // 300 x 200 mm typed: whole pixels kept, the trim as computed.
        {"mm", 7087, 2362, 300 * (3 / 25.4), 300, "300.0163", "199.9827", "3"},
        {"mm", 6100, 3050, 254 * (3.5 / 25.4), 254, "305", "305", "3.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + c.shownWidth + " x " + c.shownHeight);
        host.album = std::make_shared<FolvaneProject>();
        FolvaneProject& a = *host.album;
        a.Name = "Exact";
        a.Units = c.units;
        a.DPI = c.dpi;
        a.AlbumCompany = "Custom";
        a.setWidth(c.width);
        a.setHeight(c.height);
        a.Trim = c.trim;
        CCCustomAlbum& f = makeForm();
        f.forNewAlbum = false;
        f.setup();
        EXPECT_EQ(f.TextFieldWidth()->textDefault(), c.shownWidth);
        EXPECT_EQ(f.TextFieldHeight()->textDefault(), c.shownHeight);
        EXPECT_EQ(f.TextFieldTrim()->textDefault(), c.shownTrim);
        EXPECT_EQ(f.TextFieldDPI()->textDefault(), QString::number(c.dpi));
        EXPECT_EQ(f.ZSPopupUnits()->CurrentText(), QString::fromLatin1(c.units).toLower());
        // What the form reads back is the album's size again.
        using namespace AlbumGeometry;
        const PixelSize back = albumPixels(typedNumber(c.shownWidth), typedNumber(c.shownHeight),
                                           typedNumber(c.shownTrim), c.dpi, c.units);
        EXPECT_EQ(std::round(back.width), c.width);
        EXPECT_EQ(std::round(back.height), c.height);
        EXPECT_NEAR(back.trim, c.trim, 1e-6);
        // Shown, the fields have their size; the text and the caret after
        // it fit the room the field gives text (two pixels stay free at
        // each side).
        f.show();
        for (CCTextFieldSmall* field : {f.TextFieldWidth(), f.TextFieldHeight(), f.TextFieldTrim()}) {
            QLineEdit* edit = field->TextField1();
            ASSERT_EQ(edit->width(), field->width());
            const QRect room = edit->contentsRect().marginsRemoved(edit->textMargins());
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()) + 1, room.width() - 4)
                << edit->text().toStdString() << " is cut in its field";
        }
        // Widened where the desktop's font is wider than the design's, the
        // fields still keep clear of the controls beside them.
        EXPECT_LT(f.TextFieldWidth()->geometry().right(), f.findChild<QWidget*>("LabelWidthUnits11111")->x());
        EXPECT_LT(f.TextFieldHeight()->geometry().right(), f.ZSPopupUnits()->x());
        EXPECT_LT(f.TextFieldTrim()->geometry().right(), f.LabelTrimUnits()->x());
    }
}

TEST_F(CustomAlbum, ResizeModeShowsTheOpenAlbumAndAppliesANewSize)
{
    host.album = std::make_shared<FolvaneProject>();
    FolvaneProject& a = *host.album;
    a.Name = "Smith";
    a.Units = "Inches";
    a.DPI = 300;
    a.setWidth(6000);
    a.setHeight(3000);
    a.Trim = 75;
    a.AlbumCompany = "Leather Craftsmen";
    auto spread = std::make_shared<Spread>();
    spread->vqp = &a;
    a.Spreads << spread;
    // Text boxes 1000 x 200: centred on the right page, on the spread, and
    // one that was not centred and no longer fits.
    const auto box = [&](qint64 left, qint64 top) {
        auto t = std::make_shared<TextPicture>();
        t->width = 1000;
        t->height = 200;
        t->left = left;
        t->top = top;
        spread->txt << t;
        return t;
    };
    auto right = box(3000 + 1000, 1400);
    auto centred = box(2500, 1400);
    auto loose = box(4900, 2700);
    spread->BGimage = std::make_shared<Layer>();
    spread->BGimage->setP(QImage(3000, 2000, QImage::Format_RGB32));

    CCCustomAlbum& f = makeForm();
    f.forNewAlbum = false;
    f.setup();
    EXPECT_EQ(f.TextFieldWidth()->textDefault(), "10");
    EXPECT_EQ(f.TextFieldHeight()->textDefault(), "10");
    EXPECT_EQ(f.TextFieldTrim()->textDefault(), "0.25");
    EXPECT_EQ(f.TextFieldName()->textDefault(), "Smith");
    EXPECT_EQ(f.ZSPopupUnits()->CurrentText(), "inches");
    EXPECT_FALSE(f.ZSButtonPicture1()->isVisibleTo(&f));
    EXPECT_TRUE(f.ZSButtonPictureOK()->isVisibleTo(&f));
    EXPECT_EQ(f.ZSButtonPictureOK()->pos(), QPoint(260, 435));
    EXPECT_EQ(f.ZSButtonPictureCancel()->pos(), QPoint(128, 435));

    // No: nothing changes. A refused resolution: nothing changes either.
    answers.pushNo();
    emit f.ZSButtonPictureOK()->Action();
    EXPECT_EQ(a.Width(), 6000);
    type(f.TextFieldDPI(), "0");
    answers.pushYes();
    emit f.ZSButtonPictureOK()->Action();
    EXPECT_EQ(a.Width(), 6000);
    EXPECT_TRUE(host.steps.isEmpty());

    type(f.TextFieldDPI(), "300");
    type(f.TextFieldHeight(), "8");
    f.ZSPopupSpreadCount()->setCurrentText("40");
    answers.clear();
    answers.pushYes();
    emit f.ZSButtonPictureOK()->Action();
    EXPECT_EQ(a.Width(), 6000);
    EXPECT_EQ(a.Height(), 2400);
    EXPECT_EQ(a.Trim, 75);
    EXPECT_EQ(a.AlbumCompany, "Custom");
    EXPECT_EQ(a.Units, "inches");
    EXPECT_EQ(a.Spreads.size(), 1) << "the spread count is only remembered";
    EXPECT_EQ(pref("lastAlbumSpreadCount"), "40");
    EXPECT_EQ(prefs->getRecentAlbumSizes().value(0), "6000,2400,inches,300");
    EXPECT_EQ(host.steps, QStringList{"reload"});
    EXPECT_TRUE(a.hasUnsavedChanges()) << "a new size is a change until it is saved";

    EXPECT_EQ(right->left, 4000);
    EXPECT_EQ(right->top, 1100);
    EXPECT_EQ(centred->left, 2500);
    EXPECT_EQ(centred->top, 1100);
    EXPECT_EQ(loose->left, 4900);
    EXPECT_EQ(loose->top, 2200) << "moved back inside the lower spread";
    EXPECT_FALSE(right->shouldCenterToRight);

    const Layer& bg = *spread->BGimage;
    EXPECT_DOUBLE_EQ(bg.pictureCropLeft, 0);
    EXPECT_DOUBLE_EQ(bg.pictureCropWidth, 3000);
    EXPECT_DOUBLE_EQ(bg.pictureCropHeight, 1200);
    EXPECT_DOUBLE_EQ(bg.pictureCropTop, 400);
    EXPECT_TRUE(bg.hasChanged);
}

TEST_F(CustomAlbum, BackgroundsTakeTheSpreadsShape)
{
    struct Case {
        int pw, ph;
        double left, top, width, height;
    } cases[] = {{3000, 2000, 0, 400, 3000, 1200}, {4000, 1000, 750, 0, 2500, 1000}, {5000, 2000, 0, 0, 5000, 2000}};
    for (const Case& c : cases) {
        Layer bg;
        bg.setP(QImage(c.pw, c.ph, QImage::Format_RGB32));
        AlbumRefit::recropBackground(bg, 6000, 2400);
        EXPECT_DOUBLE_EQ(bg.pictureCropLeft, c.left);
        EXPECT_DOUBLE_EQ(bg.pictureCropTop, c.top);
        EXPECT_DOUBLE_EQ(bg.pictureCropWidth, c.width);
        EXPECT_DOUBLE_EQ(bg.pictureCropHeight, c.height);
    }
    // A background whose file gives no picture now but whose frame was
    // learned takes the spread's shape all the same, on its file's basis.
    Layer gone;
    gone.ImagePath = QStringLiteral("/gone/background.jpg");
    gone.setImagefilewidth(4000);
    gone.setImagefileheight(1000);
    gone.readCrop(QRectF(0, 0, 1280, 320), 100);
    gone.markPhotoMissing();
    EXPECT_TRUE(AlbumRefit::recropBackground(gone, 6000, 2400));
    EXPECT_DOUBLE_EQ(gone.pictureCropLeft, 240); // 750 of 4000 on the 1280 basis
    EXPECT_DOUBLE_EQ(gone.pictureCropTop, 0);
    EXPECT_DOUBLE_EQ(gone.pictureCropWidth, 800);
    EXPECT_DOUBLE_EQ(gone.pictureCropHeight, 320);
    // One whose shape nothing tells keeps its crop, and says so.
    Layer unknown;
    unknown.pictureCropWidth = 17;
    EXPECT_FALSE(AlbumRefit::recropBackground(unknown, 6000, 2400));
    EXPECT_EQ(unknown.pictureCropWidth, 17);
    EXPECT_FALSE(unknown.hasChanged);
}

TEST_F(CustomAlbum, ResizeModeWithoutAnAlbumSaysSo)
{
    auto* f = new CCCustomAlbum();
    QPointer<CCCustomAlbum> guard(f);
    f->setup();
    EXPECT_EQ(answers.askedTexts(), QStringList{"There is no Album to redimension"});
    EXPECT_TRUE(f->ZSButtonPicture1()->isVisibleTo(f));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "the form is closed";
}

TEST_F(CustomAlbum, ResizeWindowOpensOnThePaneThatFitsTheAlbum)
{
    struct Case {
        const char* company;
        bool custom;
    } cases[] = {{"Custom", true}, {"CUSTOM", true}, {"", true}, {"Leather Craftsmen", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        host.album = std::make_shared<FolvaneProject>();
        host.album->AlbumCompany = QString::fromLatin1(c.company);
        WindowResizeAlbum window;
        EXPECT_EQ(window.windowTitle(), "Resize Album");
        EXPECT_EQ(window.size(), QSize(895, 664));
        // Parked outside the window, the custom form still counts as shown
        // until the first switch to the preset pane hides it.
        EXPECT_TRUE(window.CCCustomAlbum1()->isVisibleTo(&window));
        EXPECT_EQ(window.CCCustomAlbum1()->x(), c.custom ? 395 : -500);
        EXPECT_EQ(window.CCPresetAlbum1()->isVisibleTo(&window), !c.custom);
        EXPECT_EQ(window.CCPresetAlbum1()->x(), c.custom ? -500 : 395);
        EXPECT_EQ(window.ZSButtonPictureCustom()->state(), c.custom ? "down" : "up");
        EXPECT_EQ(window.ZSButtonPicturePreset()->state(), c.custom ? "up" : "down");
    }

    // Entries typed into the custom form survive a switch to the preset pane and back.
    WindowResizeAlbum window;
    window.CCCustomAlbum1()->TextFieldWidth()->setTextDefault("12");
    window.ZSButtonPicturePreset_Action();
    EXPECT_FALSE(window.CCCustomAlbum1()->isVisibleTo(&window));
    EXPECT_EQ(window.CCCustomAlbum1()->x(), -500);
    EXPECT_EQ(window.CCPresetAlbum1()->x(), 395);
    EXPECT_EQ(window.ZSButtonPictureCustom()->state(), "up");
    window.ZSButtonPictureCustom_Action();
    EXPECT_TRUE(window.CCCustomAlbum1()->isVisibleTo(&window));
    EXPECT_FALSE(window.CCPresetAlbum1()->isVisibleTo(&window));
    EXPECT_EQ(window.CCCustomAlbum1()->TextFieldWidth()->textDefault(), "12");
}

TEST_F(CustomAlbum, GroupsCoveringAPageOrTheSpreadFillTheNewOnesOthersAreKeptInside)
{
    Spread* spread = &openAlbumOfOneSpread(6000, 3000);
    FolvaneProject& a = *host.album;
    host.scale = 0.1;

    // One picture on the left page, square to the page; one across the
    // spread; one maximised to a page but short of its edges; one too wide.
    auto left = drawnGroup(1, 0, 0, 3000, host.scale);
    left->setHeight(3000);
    auto whole = drawnGroup(2, 0, 0, 6000, host.scale);
    whole->setHeight(3000);
    auto maxPage = drawnGroup(1, 3100, 100, 2800, host.scale);
    maxPage->persistMaxPage = true;
    auto loose = drawnGroup(1, 5000, 2000, 900, host.scale);
    spread->ZeelGroups << left << whole << maxPage << loose;

    AlbumRefit::resizeAlbum(a, host.scale, [](FolvaneProject& album) {
        album.setWidth(8000);
        album.setHeight(2400);
    });

    EXPECT_DOUBLE_EQ(left->left, 0);
    EXPECT_DOUBLE_EQ(left->top, 0);
    EXPECT_DOUBLE_EQ(left->width(), 4000);
    EXPECT_DOUBLE_EQ(left->height(), 2400);
    EXPECT_FALSE(left->persistbleedpageleft);
    EXPECT_TRUE(left->shouldCenterAfterPositioning);
    const Layer& image = *left->baseLayer->sublayers.first();
    EXPECT_NEAR(image.pictureCropWidth / image.pictureCropHeight, image.Width / image.Height, 1e-6)
        << "the picture is re-cropped, never distorted";

    EXPECT_DOUBLE_EQ(whole->width(), 8000);
    EXPECT_DOUBLE_EQ(whole->height(), 2400);
    EXPECT_FALSE(whole->persistbleedspread);

    // Maximised to a page it is laid out at half the new spread's width; a
    // 4:3 picture is then too high, so the height governs: 2400 x 3200.
    EXPECT_DOUBLE_EQ(maxPage->height(), 2400);
    EXPECT_DOUBLE_EQ(maxPage->width(), 3200);
    EXPECT_TRUE(maxPage->persistMaxPage);
    EXPECT_LE(maxPage->top + maxPage->height(), 2400.5);
    EXPECT_LE(maxPage->left + maxPage->width(), 8000.5);

    EXPECT_DOUBLE_EQ(loose->width(), 900) << "kept where it still fits";
    EXPECT_LE(loose->top + loose->height(), 2400.5);
    EXPECT_GE(loose->top, 0);

    // With no spread in the editor nothing is stretched: the marks stay.
    auto again = drawnGroup(1, 0, 0, 4000, host.scale);
    again->setHeight(2400);
    spread->ZeelGroups = {again};
    AlbumRefit::resizeAlbum(a, 0, [](FolvaneProject& album) { album.setWidth(6000); });
    EXPECT_TRUE(again->persistbleedpageleft);
    EXPECT_LE(again->width(), 6000);
}

// Memory that runs out part-way through a change of album size (here in the
// step after the first spread's refit) ends the change, never the design:
// every spread has the design it had, the album its size, name and maker,
// and the failure goes on to the caller, which tells it.
TEST_F(CustomAlbum, MemoryThatRunsOutInARefitLeavesTheAlbumAsItWas)
{
    host.album = std::make_shared<FolvaneProject>();
    FolvaneProject& a = *host.album;
    a.setWidth(6000.4);
    a.setHeight(3000);
    a.Trim = 36;
    a.DPI = 300;
    a.Name = QStringLiteral("Wedding");
    a.Units = QStringLiteral("Inches");
    a.AlbumCompany = QStringLiteral("Custom");
    a.setRtzeelas(QStringLiteral("spreads"));
    QList<ZeelGroupPtr> groups;
    for (int i = 0; i < 3; ++i) {
        auto spread = std::make_shared<Spread>();
        spread->vqp = &a;
        auto group = drawnGroup(2, 0, 0, 6000, 0.1);
        group->setHeight(3000);
        spread->ZeelGroups << group;
        groups << group;
        a.Spreads << spread;
    }
    const auto designOf = [](const Spread& spread) {
        QStringList design;
        for (const ZeelGroupPtr& group : spread.ZeelGroups)
            design << QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(group->left)
                          .arg(group->top)
                          .arg(group->width())
                          .arg(group->height())
                          .arg(group->persistbleedspread);
        return design;
    };
    QList<QStringList> before;
    for (const SpreadPtr& spread : std::as_const(a.Spreads))
        before << designOf(*spread);
    const bool changedBefore = a.hasUnsavedChanges();

    int steps = 0;
    EXPECT_THROW(AlbumRefit::resizeAlbum(
                     a, 0.1,
                     [](FolvaneProject& album) {
                         album.Name = QStringLiteral("Wedding square");
                         album.Units = QStringLiteral("mm");
                         album.AlbumCompany = QStringLiteral("Another");
                         album.setRtzeelas(QStringLiteral("pages"));
                         album.setWidth(8000);
                         album.setHeight(2400);
                         album.Trim = 10;
                         album.DPI = 400;
                     },
                     [&] {
                         // Three marks, then the first spread's refit.
                         if (++steps == 4)
                             throw std::bad_alloc();
                     }),
                 std::bad_alloc);

    EXPECT_EQ(a.storedWidth(), 6000.4);
    EXPECT_EQ(a.Height(), 3000);
    EXPECT_EQ(a.Trim, 36);
    EXPECT_EQ(a.DPI, 300);
    EXPECT_EQ(a.Name, QStringLiteral("Wedding"));
    EXPECT_EQ(a.Units, QStringLiteral("Inches"));
    EXPECT_EQ(a.AlbumCompany, QStringLiteral("Custom"));
    EXPECT_EQ(a.rtzeelas(), QStringLiteral("spreads"));
    for (qsizetype i = 0; i < a.Spreads.size(); ++i)
        EXPECT_EQ(designOf(*a.Spreads[i]), before[i]) << "spread " << i;
    EXPECT_EQ(a.hasUnsavedChanges(), changedBefore);
}

// Undo and Redo after a change of size give back designs at the new size:
// a group moved to the right page before the change, taken back or done
// again after it, keeps within the smaller spread, and the step last
// recorded is the design the refit made. Memory that runs out part-way
// leaves every recorded design as it was too.
TEST_F(CustomAlbum, TheStepsToTakeBackAreRefittedWithTheirSpread)
{
    Spread* spread = &openAlbumOfOneSpread(6000, 3000);
    FolvaneProject& a = *host.album;
    auto group = drawnGroup(1, 100, 100, 900, 0.1);
    spread->ZeelGroups << group;
    ModuleUndoRedo::AddState(spread, ModuleUndoRedo::kBeginningState);
    group->left = 5000;
    group->top = 2200;
    ModuleUndoRedo::AddState(spread, QStringLiteral("Dragging item"));
    ASSERT_EQ(spread->History.size(), 2);

    const auto boxOf = [](const Spread& design) {
        const ZeelGroup& g = *design.ZeelGroups.first();
        return QRectF(g.left, g.top, g.width(), g.height());
    };
    const auto recorded = [&](qsizetype i) { return boxOf(*spread->History.at(i)->spreadState); };
    const QRectF before[] = {recorded(0), recorded(1)};
    const auto smaller = [](FolvaneProject& album) {
        album.setWidth(4000);
        album.setHeight(2000);
    };

    // The spread's mark, the two recorded designs' marks, the spread's
    // refit, then the first recorded design's refit.
    int steps = 0;
    EXPECT_THROW(AlbumRefit::resizeAlbum(a, 0.1, smaller,
                                         [&] {
                                             if (++steps == 5)
                                                 throw std::bad_alloc();
                                         }),
                 std::bad_alloc);
    EXPECT_EQ(recorded(0), before[0]);
    EXPECT_EQ(recorded(1), before[1]);

    AlbumRefit::resizeAlbum(a, 0.1, smaller);
    const QRectF spreadBox(0, 0, 4000, 2000);
    for (qsizetype i = 0; i < spread->History.size(); ++i)
        EXPECT_TRUE(spreadBox.adjusted(-0.5, -0.5, 0.5, 0.5).contains(recorded(i)))
            << "recorded design " << i << " lies at " << recorded(i).x() << ", " << recorded(i).y();
    EXPECT_EQ(recorded(1), boxOf(*spread)) << "the last step recorded is the design the refit made";
    EXPECT_EQ(recorded(0).topLeft(), before[0].topLeft()) << "a design that fits keeps its place";
}

// An album as its file holds it, opened and never paged through: no image
// holds a picture. Its refit to a new size lays every group out again and
// re-crops every background without decoding a photo on the GUI thread
// (each takes what is at hand: a cell of its photo's shape).
TEST_F(CustomAlbum, TheRefitDecodesNoPhotoOnTheGuiThread)
{
    QTemporaryDir dir;
    const auto photo = [&](const QString& name, int w, int h) {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(QColor(120, 140, 160));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(picture.save(path, "JPEG"));
        return path;
    };
    auto made = std::make_shared<FolvaneProject>();
    made->Name = "Refit";
    made->DPI = 300;
    made->setWidth(6000);
    made->setHeight(3000);
    for (int s = 0; s < 3; ++s) {
        auto spread = std::make_shared<Spread>();
        spread->vqp = made.get();
        spread->Order = s;
        // One group the size of the left page, one loose on the right page.
        auto page = GroupFixtures::group({{400, 300}, {300, 400}}, "2", 3000);
        page->getOutputSizes(true);
        auto loose = GroupFixtures::group({{400, 300}, {300, 400}, {400, 300}}, "2|1", 2000);
        loose->getOutputSizes(true);
        loose->left = 3400;
        loose->top = 200;
        int n = 0;
        for (const ZeelGroupPtr& g : {page, loose})
            for (const LayerPtr& item : g->baseLayer->sublayers) {
                const QImage held = item->origPicture();
                item->ImagePath = photo(QStringLiteral("s%1-%2.jpg").arg(s).arg(n++), held.width(), held.height());
            }
        page->setHeight(3000);
        spread->ZeelGroups << page << loose;
        spread->BGimage = std::make_shared<Layer>();
        spread->BGimage->setP(QImage(600, 400, QImage::Format_RGB32));
        spread->BGimage->ImagePath = photo(QStringLiteral("back%1.jpg").arg(s), 600, 400);
        made->Spreads << spread;
    }
    const QString file = dir.filePath("Refit.Folvane");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(made->MapProjectToXML());
    out.close();
    host.album = std::make_shared<FolvaneProject>(file, true);
    FolvaneProject& a = *host.album;
    ASSERT_EQ(a.Spreads.size(), 3);
    ASSERT_TRUE(a.Spreads[0]->ZeelGroups[0]->baseLayer->sublayers[0]->origPicture().isNull());

    GuiThreadLoads loads;
    AlbumRefit::resizeAlbum(a, 0.1, [](FolvaneProject& album) {
        album.setWidth(8000);
        album.setHeight(2400);
    });
    EXPECT_TRUE(loads.loads().isEmpty()) << loads.loads().join(", ").toStdString();
    for (const auto& spread : a.Spreads) {
        for (const ZeelGroupPtr& group : spread->ZeelGroups) {
            EXPECT_LE(group->left + group->width(), 8000.5);
            EXPECT_LE(group->top + group->height(), 2400.5);
            EXPECT_GE(group->height(), 100);
        }
        const QSizeF shape = spread->BGimage->cropShape();
        EXPECT_NEAR(shape.width() / shape.height(), 8000.0 / 2400, 1e-9)
            << "the background takes the new spread's shape";
    }
}

// A group of colour boxes, as its file holds it: refitted to a new size, it
// is laid out as the same group whether its spread was drawn before (each
// box holding its colour picture) or never was (the refit loads none).
TEST_F(CustomAlbum, TheRefitLaysColourBoxesOutAlikeWhetherOrNotTheyWereDrawn)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Boxes.Folvane");
    {
        auto made = std::make_shared<FolvaneProject>();
        made->DPI = 300;
        made->setWidth(6000);
        made->setHeight(3000);
        host.album = made;
        auto spread = std::make_shared<Spread>();
        spread->vqp = made.get();
        auto boxes = GroupFixtures::group({{600, 400}, {600, 400}, {600, 400}, {600, 400}}, "1|3", 3000, 0, 30);
        for (const LayerPtr& item : boxes->baseLayer->sublayers) {
            item->ImagePath = Layer::kColorLayerMarker;
            item->colorpic = std::make_shared<ColorPicture>();
            item->colorpic->bgCol = Color{180, 60, 90, 0};
            item->colorpic->width = 600;
            item->colorpic->height = 400;
            item->pictureCropWidth = 600;
            item->pictureCropHeight = 400;
        }
        boxes->getOutputSizes(true);
        boxes->setHeight(boxes->baseLayer->Height);
        boxes->left = 200;
        boxes->top = 200;
        spread->ZeelGroups << boxes;
        made->Spreads << spread;
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(made->MapProjectToXML());
    }
    const auto refitted = [&](bool drawn) {
        host.album = std::make_shared<FolvaneProject>(file, true);
        const ZeelGroupPtr group = host.album->Spreads.first()->ZeelGroups.first();
        if (drawn)
            for (const LayerPtr& item : group->baseLayer->sublayers)
                item->p();
        AlbumRefit::resizeAlbum(*host.album, 0.1, [](FolvaneProject& album) {
            album.setWidth(8000);
            album.setHeight(2400);
        });
        QList<double> values{group->left, group->top, group->width(), group->height()};
        for (const LayerPtr& item : group->baseLayer->sublayers)
            values << item->pictureCropLeft << item->pictureCropTop << item->pictureCropWidth << item->pictureCropHeight;
        return values;
    };
    const QList<double> undrawn = refitted(false);
    const QList<double> drawn = refitted(true);
    EXPECT_EQ(undrawn, drawn);
}

} // namespace
