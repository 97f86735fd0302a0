// The preset album form as a photographer uses it: the preview's unit rule
// and labels, choosing a maker, a size and a spread count, creating the
// album, and moving an open design to another maker's size.
#include "support/ScriptedAnswers.h"

#include "DrawnGroup.h"
#include "FakeAlbumHost.h"
#include "albums/CCPresetAlbum.h"
#include "albums/NewAlbumForms.h"
#include "albums/PaintedCanvas.h"
#include "albums/PresetAlbumPreview.h"
#include "albums/WindowResizeAlbum.h"
#include "app/AppContext.h"
#include "model/FolvaneProject.h"
#include "model/Layer.h"
#include "model/OpenAlbum.h"
#include "model/Spread.h"
#include "model/TextPicture.h"
#include "prefs/Preferences.h"
#include "suppliers/SupplierAlbum.h"
#include "suppliers/SupplierPreferences.h"
#include "widgets/MenuPopUp.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<SupplierAlbum> size(const char* name, double w, double h, double trimMm, qint64 dpi,
                                    qint64 fewest = 0, qint64 most = 0)
{
    auto s = std::make_shared<SupplierAlbum>();
    s->Name = QString::fromUtf8(name);
    s->Width = w;
    s->Height = h;
    s->Trim = trimMm;
    s->DPI = dpi;
    s->minSpreadCount = fewest;
    s->maxSpreadCount = most;
    return s;
}

class PresetAlbum : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedPrefs = appContext().prefs;
        m_savedCatalogue = appContext().supplierPrefs;
        m_savedProject = appContext().currentProject;
        prefs = std::make_unique<Preferences>();
        appContext().prefs = prefs.get();
        catalogue = std::make_unique<SupplierPreferences>(dir.filePath("suppliers.txt"));
        Supplier acme;
        acme.Name = "Acme Albums";
        acme.AlbumSizes << size("Book 12x8", 3600, 2400, 12.7, 300, 20, 60) << size("Book 10x10", 3000, 3000, 3, 300)
                        << size("Photo Book 30x30cm", 3543.307, 3543.307, 3, 300);
        Supplier bare;
        bare.Name = "Bare Lab";
        Supplier zeta;
        zeta.Name = "Zeta";
        zeta.AlbumSizes << size("Flush 14x10", 4275, 3075, 6.35, 300, 4, 0);
        for (const Supplier* s : {&zeta, &acme, &bare})
            catalogue->setValueSupplier(*s);
        appContext().supplierPrefs = catalogue.get();
        appContext().currentProject = [this] { return host.album.get(); };
        setAlbumFormHost(&host);
        OpenAlbum::install([this]() -> std::optional<OpenAlbum::Size> {
            if (!host.album)
                return std::nullopt;
            return OpenAlbum::Size{host.album->Width(), host.album->Height(), host.album->Trim, host.album->DPI};
        });
    }
    void TearDown() override
    {
        form.reset();
        MenuPopUp::setTestHook({});
        OpenAlbum::install({});
        setAlbumFormHost(nullptr);
        appContext().prefs = m_savedPrefs;
        appContext().supplierPrefs = m_savedCatalogue;
        appContext().currentProject = m_savedProject;
    }
    CCPresetAlbum& makeForm()
    {
        form = std::make_unique<CCPresetAlbum>();
        return *form;
    }
    // Clicks a drawn pop-up and picks the item of that text from its menu.
    void choose(ZSPopup* popup, const QString& text)
    {
        MenuPopUp::setTestHook([text](QMenu& menu) -> QAction* {
            for (QAction* action : menu.actions())
                if (action->text() == text)
                    return action;
            return nullptr;
        });
        QTest::mouseClick(popup, Qt::LeftButton);
        MenuPopUp::setTestHook({});
    }
    // The preview paints as it would on screen, which decides the unit.
    void paintPreview() { form->Canvas1()->grab(); }
    QString pref(const char* key) const { return prefs->getValue(QLatin1String(key)).toString(); }

    QTemporaryDir dir;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<SupplierPreferences> catalogue;
    FakeMainWindow host;
    std::unique_ptr<CCPresetAlbum> form;
    ScriptedAnswers answers;

private:
    Preferences* m_savedPrefs = nullptr;
    SupplierCatalogue* m_savedCatalogue = nullptr;
    std::function<FolvaneProject*()> m_savedProject;
};

TEST(PresetAlbumPreviewRule, UnitsFollowTheSizeName)
{
    using namespace PresetAlbumPreview;
    struct Case {
        const char* name;
        double width, trim; // inches
        const char* units;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"Album99 10x10", 10, 0.125, "inches", "10", "10"},
        {"Large Square Photo Book 30x30cm", 11.81, 0.118, "cm", "30", "30"},
        {"30x20", 11.81, 0.118, "cm", "30", "20"},
        {"12x12", 12, 0.125, "inches", "12", "12"},
        {"Esprit Book A4 Landscape", 8.27, 0.08, "cm", "4", ""},
        {"esprit book a4 landscape", 8.27, 0.08, "cm", "4", ""},
        {"Album 2000 10x10", 10, 0, "inches", "10", "10"},
        {"Book 8 10x10", 10, 0, "inches", "810", "10"},
        {"Portrait albums", 12, 0.1, "inches", "", ""},
        {"Photo Book 20X30 cm", 7.87, 0.1, "cm", "20", "30"},
        {"", 0, 0, "cm", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decideUnits(c.name, c.width, c.trim), c.units);
        const NameNumbers numbers = readSizeName(c.name);
        EXPECT_EQ(numbers.width, c.first);
        EXPECT_EQ(numbers.height, c.second);
    }
    EXPECT_EQ(labelNumber(12), "12");
    EXPECT_EQ(labelNumber(10.5), "10.5");
    EXPECT_EQ(labelNumber(10.25), "10.25");
    EXPECT_EQ(labelNumber(0.5), ".5");
    EXPECT_EQ(labelNumber(29.9974), "30.") << "rounded to two decimals, the point kept";
}

TEST(PresetAlbumPreviewRule, DrawsTheSpreadToScale)
{
    // 12 x 12 inches with a trim: a 2:1 spread, 280 x 140 at (35, 39).
    QImage surface(350, 218, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&surface);
    const QColor ground(242, 242, 242);
    EXPECT_EQ(PresetAlbumPreview::paint(g, surface.size(), {"Square 12x12", "12", "12", ".125"}, ground, Qt::black),
              "inches");
    g.end();
    EXPECT_EQ(surface.pixelColor(100, 100), QColor(Qt::white)) << "the page";
    EXPECT_EQ(surface.pixelColor(37, 100), QColor(217, 217, 217)) << "the trim band, 6.3 wide";
    EXPECT_EQ(surface.pixelColor(175, 100), QColor(217, 217, 217)) << "the fold";
    EXPECT_EQ(surface.pixelColor(20, 30), ground);

    // Without a trim the page fills the spread; the fold stops short of the
    // bottom edge (at 0.95 x 39 + 140).
    surface.fill(Qt::red);
    QPainter untrimmed(&surface);
    PresetAlbumPreview::paint(untrimmed, surface.size(), {"Square 12x12", "12", "12", "0"}, ground, Qt::black);
    untrimmed.end();
    EXPECT_EQ(surface.pixelColor(37, 100), QColor(Qt::white));
    EXPECT_EQ(surface.pixelColor(175, 177), QColor(217, 217, 217));
    EXPECT_EQ(surface.pixelColor(175, 178), QColor(Qt::white));

    // A size of no extent shows the background only; the unit is decided.
    surface.fill(Qt::red);
    QPainter empty(&surface);
    EXPECT_EQ(PresetAlbumPreview::paint(empty, surface.size(), {"30x30cm", "0", "12", "0"}, ground, Qt::black), "cm");
    empty.end();
    EXPECT_EQ(surface.pixelColor(175, 100), ground);
}

TEST(PresetAlbumPreviewRule, TheHeightLabelStaysLeftOfTheSpread)
{
    // The unit word under the page height is wider than the number above it;
    // placed by the number's width it ran into the trim band of the spread.
    // A 2:1 spread is drawn at x 35; its band is the next 6 pixels.
    struct Case {
        const char* name;
        const char* width;
        const char* trim;
    };
    for (const Case& c : {Case{"3500 Flush Series 12x12 Square", "12", ".25"}, Case{"Album 30x30", "11.811", ".25"},
                          Case{"5x5 Square", "5", ".125"}}) {
        QImage surface(350, 218, QImage::Format_ARGB32_Premultiplied);
        QPainter g(&surface);
        const QColor ground(242, 242, 242);
        PresetAlbumPreview::paint(g, surface.size(), {c.name, c.width, c.width, c.trim}, ground, Qt::black);
        g.end();
        bool unitDrawn = false;
        for (int y = 39; y < 179; ++y) {
            for (int x = 35; x < 41; ++x)
                ASSERT_EQ(surface.pixelColor(x, y), QColor(217, 217, 217)) << c.name << " at " << x << ", " << y;
            for (int x = 0; x < 35; ++x)
                unitDrawn = unitDrawn || surface.pixelColor(x, y).lightness() < 128;
        }
        EXPECT_TRUE(unitDrawn) << c.name << ": the height label is drawn left of the spread";
    }
}

TEST_F(PresetAlbum, ChoosingAMakerAndSizeFillsTheHoldersAndSpreadCounts)
{
    CCPresetAlbum& f = makeForm();
    // The first maker and its first size are chosen when nothing is remembered.
    EXPECT_EQ(f.ZSPopupAlbumCompanies()->Options, (QStringList{"Acme Albums", "Bare Lab", "Zeta"}));
    EXPECT_EQ(f.ZSPopupAlbumCompanies()->CurrentText(), "Acme Albums");
    EXPECT_EQ(f.ZSPopupAlbumSizes()->Options,
              (QStringList{"Book 12x8", "Book 10x10", "Photo Book 30x30cm"}));
    ASSERT_TRUE(f.currentSupplierAlbum);
    EXPECT_EQ(f.TextFieldWidth()->text(), "12");
    EXPECT_EQ(f.TextFieldHeight()->text(), "8");
    EXPECT_EQ(f.TextFieldTrim()->text(), "0.5");
    EXPECT_EQ(f.TextFieldDPI()->text(), "300");
    EXPECT_EQ(f.ZSPopupSpreadCount()->Options.size(), 41);
    EXPECT_EQ(f.ZSPopupSpreadCount()->Options.first(), "20");
    EXPECT_EQ(f.ZSPopupSpreadCount()->CurrentText(), "20");
    EXPECT_EQ(f.minSpreadCount, 20);
    EXPECT_EQ(f.maxSpreadCount, 60);

    // The remembered count is offered when the size allows it.
    struct Remembered {
        const char* stored;
        const char* limited; // on a size of 20 to 60
        const char* open;    // on a size without limits
    };
    const Remembered cases[] = {{"35", "35", "35"}, {"70", "20", "70"}, {"5", "20", "10"},
                                {"35.5", "20", "10"}, {"", "20", "10"}};
    for (const Remembered& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs->setValue("lastAlbumSpreadCount", c.stored);
        choose(f.ZSPopupAlbumSizes(), "Book 10x10");
        EXPECT_EQ(f.ZSPopupSpreadCount()->Options.size(), 91);
        EXPECT_EQ(f.ZSPopupSpreadCount()->CurrentText(), c.open);
        choose(f.ZSPopupAlbumSizes(), "Book 12x8");
        EXPECT_EQ(f.ZSPopupSpreadCount()->CurrentText(), c.limited);
    }

    // Only a minimum: 10 to 100 are offered, the limit is kept for a resize.
    choose(f.ZSPopupAlbumCompanies(), "Zeta");
    EXPECT_EQ(f.ZSPopupSpreadCount()->Options.size(), 91);
    EXPECT_EQ(f.minSpreadCount, 4);
    EXPECT_EQ(f.maxSpreadCount, 0);
    EXPECT_EQ(f.TextFieldWidth()->text(), "14.25");

    // A maker without sizes: an empty list, the last size stays chosen.
    const auto kept = f.currentSupplierAlbum;
    choose(f.ZSPopupAlbumCompanies(), "Bare Lab");
    EXPECT_TRUE(f.ZSPopupAlbumSizes()->Options.isEmpty());
    EXPECT_TRUE(f.ZSPopupAlbumSizes()->isVisibleTo(&f));
    EXPECT_EQ(f.currentSupplierAlbum, kept);
    EXPECT_EQ(f.TextFieldWidth()->text(), "14.25");

    // Opening again restores the remembered maker and size, listing each
    // maker once.
    prefs->setValue("lastAlbumCompany", "acme albums");
    prefs->setValue("lastAlbumSize", "Book 10x10");
    f.OpenSequence();
    f.OpenSequence();
    EXPECT_EQ(f.ZSPopupAlbumCompanies()->Options.size(), 3);
    EXPECT_EQ(f.ZSPopupAlbumSizes()->CurrentText(), "Book 10x10");
    EXPECT_EQ(f.currentSupplier->Name, "Acme Albums");
    EXPECT_EQ(f.TextFieldWidth()->text(), "10");
}

TEST_F(PresetAlbum, CreatesTheAlbumOfTheChosenSizeAndOpensIt)
{
    CCPresetAlbum& f = makeForm();
    f.show();
    choose(f.ZSPopupAlbumCompanies(), "Zeta");
    choose(f.ZSPopupAlbumCompanies(), "Acme Albums");
    choose(f.ZSPopupAlbumSizes(), "Book 12x8");
    choose(f.ZSPopupSpreadCount(), "24");

    // Create with no name: refused with a message.
    QTest::mouseClick(f.ZSButtonPicture1(), Qt::LeftButton);
    EXPECT_EQ(answers.askedTexts(), QStringList{"Please enter an album name!"});
    EXPECT_FALSE(host.album);

    // A character unfit for a file name is warned about once and kept.
    answers.clear();
    QTest::keyClicks(f.TextFieldName()->TextField1(), "Smith/Jones");
    EXPECT_EQ(answers.askedTexts(), QStringList{"Please do not use these characters:  \\/*?\"<>|:,"});
    EXPECT_EQ(f.TextFieldName()->textDefault(), "Smith/Jones");

    paintPreview();
    EXPECT_EQ(f.units, "inches");
    QTest::mouseClick(f.ZSButtonPicture1(), Qt::LeftButton);
    ASSERT_TRUE(host.album);
    const FolvaneProject& a = *host.album;
    EXPECT_EQ(a.Name, "Smith/Jones");
    EXPECT_EQ(a.getSafeProjectName(), "Smith-Jones") << "files are named after the safe form";
    EXPECT_EQ(a.Width(), 7200);
    EXPECT_EQ(a.Height(), 2400);
    EXPECT_EQ(a.Trim, 150) << "12.7 mm at 300 DPI";
    EXPECT_EQ(a.DPI, 300);
    EXPECT_EQ(a.Units, "inches");
    EXPECT_EQ(a.AlbumCompany, "Acme Albums");
    EXPECT_EQ(a.AlbumCompanySize, "Book 12x8");
    ASSERT_TRUE(a.currentSupplierAlbum);
    EXPECT_EQ(a.minSpreadCount, 20);
    EXPECT_EQ(a.maxSpreadCount, 60);
    ASSERT_EQ(a.Spreads.size(), 24);
    EXPECT_EQ(a.Spreads[23]->Order, 23);
    EXPECT_EQ(a.Spreads[23]->vqp, &a);
    EXPECT_EQ(host.steps, (QStringList{"open", "editor"}));
    EXPECT_EQ(pref("lastAlbumCompany"), "Acme Albums");
    EXPECT_EQ(pref("lastAlbumSize"), "Book 12x8");
    EXPECT_EQ(pref("lastAlbumSpreadCount"), "24");
    EXPECT_EQ(prefs->getRecentAlbumSizes().value(0), "7200,2400,inches,300,Acme Albums,Book 12x8");

    // A size named in centimetres makes an album measured in millimetres;
    // the second create button acts the same.
    choose(f.ZSPopupAlbumSizes(), "Photo Book 30x30cm");
    paintPreview();
    EXPECT_EQ(f.units, "cm");
    emit f.ZSButtonPicture1()->Action();
    EXPECT_EQ(host.album->Units, "mm");
    EXPECT_EQ(host.album->Width(), 7087);
    EXPECT_EQ(host.album->Trim, 35);
    EXPECT_EQ(f.units, "mm");
}

TEST_F(PresetAlbum, WithoutAChosenSizeNothingIsMade)
{
    catalogue = std::make_unique<SupplierPreferences>(dir.filePath("empty.txt"));
    appContext().supplierPrefs = catalogue.get();
    CCPresetAlbum& f = makeForm();
    EXPECT_TRUE(f.ZSPopupAlbumCompanies()->Options.isEmpty());
    EXPECT_EQ(f.TextFieldWidth()->text(), "10");
    EXPECT_EQ(f.TextFieldTrim()->text(), ".25");
    EXPECT_TRUE(f.units.isEmpty()) << "not painted yet";
    f.TextFieldName()->setTextDefault("Smith");
    const QString before = prefs->getAllValues();
    f.rezorAlbumtime();
    EXPECT_FALSE(host.album);
    EXPECT_TRUE(answers.asked().isEmpty()) << "only the alert sound";
    EXPECT_EQ(prefs->getAllValues(), before) << "nothing remembered";
}

class PresetResize : public PresetAlbum {
protected:
    // An open album of 6000 x 3000 at 300 DPI (two 10 x 10 inch pages) with
    // a full-bleed group, a left-page group, a loose group, a text box
    // centred on the right page and a background.
    void openAlbum(int spreads)
    {
        host.album = std::make_shared<FolvaneProject>();
        FolvaneProject& a = *host.album;
        a.Name = "Smith";
        a.Units = "inches";
        a.DPI = 300;
        a.setWidth(6000);
        a.setHeight(3000);
        a.Trim = 75;
        a.AlbumCompany = "Acme Albums";
        a.AlbumCompanySize = "Book 10x10";
        for (int i = 0; i < spreads; ++i) {
            auto spread = std::make_shared<Spread>();
            spread->vqp = &a;
            spread->Order = i;
            a.Spreads << spread;
        }
        host.scale = 0.1;
        Spread& first = *a.Spreads.first();
        whole = drawnGroup(2, 0, 0, 6000, host.scale);
        whole->setHeight(3000);
        left = drawnGroup(1, 0, 0, 3000, host.scale);
        left->setHeight(3000);
        loose = drawnGroup(1, 5000, 2000, 900, host.scale);
        first.ZeelGroups << whole << left << loose;
        text = std::make_shared<TextPicture>();
        text->width = 1000;
        text->height = 200;
        text->left = 4000;
        text->top = 1400;
        first.txt << text;
        first.BGimage = std::make_shared<Layer>();
        first.BGimage->setP(QImage(3000, 2000, QImage::Format_RGB32));
        // The strip's thumbnail and the canvas picture of the old design.
        for (const auto& spread : a.Spreads) {
            spread->bufferThumbnail = QImage(200, 100, QImage::Format_RGB32);
            spread->buffer = QImage(600, 300, QImage::Format_RGB32);
        }
    }
    ZeelGroupPtr whole, left, loose;
    std::shared_ptr<TextPicture> text;
};

TEST_F(PresetResize, MovesTheDesignToAnotherMakersSize)
{
    openAlbum(2);
    CCPresetAlbum& f = makeForm();
    f.forNewAlbum = false;
    f.setup();
    // Filled from the open album: its maker and size, its own dimensions.
    EXPECT_EQ(f.TextFieldName()->textDefault(), "Smith");
    EXPECT_EQ(f.ZSPopupAlbumCompanies()->CurrentText(), "Acme Albums");
    EXPECT_EQ(f.ZSPopupAlbumSizes()->CurrentText(), "Book 10x10");
    EXPECT_EQ(f.TextFieldWidth()->text(), "10");
    EXPECT_EQ(f.TextFieldTrim()->text(), "0.25");
    EXPECT_FALSE(f.ZSButtonPicture1()->isVisibleTo(&f));
    EXPECT_EQ(f.ZSButtonPictureOK()->pos(), QPoint(260, 435));
    EXPECT_EQ(f.ZSButtonPictureCancel()->pos(), QPoint(128, 435));

    // Another maker's size with a minimum of 4 spreads. No: nothing changes.
    choose(f.ZSPopupAlbumCompanies(), "Zeta");
    answers.pushNo();
    emit f.ZSButtonPictureOK()->Action();
    EXPECT_EQ(host.album->Width(), 6000);
    EXPECT_TRUE(host.steps.isEmpty());

    answers.clear();
    answers.pushYes();
    emit f.ZSButtonPictureOK()->Action();
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.asked()[0].kind, Question::Kind::YesNo);
    EXPECT_TRUE(answers.asked()[0].text.startsWith("Changing album sizes is a oneway process."));
    EXPECT_FALSE(answers.asked()[0].text.contains("Also")) << "only one limit: the count is not tested";

    FolvaneProject& a = *host.album;
    EXPECT_EQ(f.units, "inches") << "decided at the resize: the form was never painted";
    EXPECT_EQ(a.Width(), 8550);
    EXPECT_EQ(a.Height(), 3075);
    EXPECT_EQ(a.Trim, 75);
    EXPECT_EQ(a.AlbumCompany, "Zeta");
    EXPECT_EQ(a.AlbumCompanySize, "Flush 14x10");
    EXPECT_EQ(a.Units, "inches");
    ASSERT_EQ(a.Spreads.size(), 4) << "topped up to the maker's minimum";
    EXPECT_EQ(a.Spreads[3]->Order, 3);
    EXPECT_EQ(host.steps, QStringList{"reload"});
    EXPECT_TRUE(a.hasUnsavedChanges()) << "a new size is a change until it is saved";
    EXPECT_EQ(pref("lastAlbumCompany"), "Zeta");
    EXPECT_EQ(prefs->getRecentAlbumSizes().value(0), "8550,3075,inches,300,Zeta,Flush 14x10");

    // The full-bleed group fills the new spread, the left-page one the new
    // left page; the loose one is kept inside; the text box stays centred
    // on the right page; the background takes the spread's shape.
    EXPECT_DOUBLE_EQ(whole->width(), 8550);
    EXPECT_DOUBLE_EQ(whole->height(), 3075);
    EXPECT_DOUBLE_EQ(left->width(), 4275);
    EXPECT_DOUBLE_EQ(left->height(), 3075);
    EXPECT_LE(loose->top + loose->height(), 3075.5);
    EXPECT_NEAR(text->left, 4275 + (4275 - 1000) / 2.0, 1);
    EXPECT_NEAR(text->top, (3075 - 200) / 2.0, 1);
    const Layer& bg = *a.Spreads.first()->BGimage;
    EXPECT_NEAR(bg.pictureCropWidth / bg.pictureCropHeight, 8550.0 / 3075.0, 1e-9);
    EXPECT_TRUE(bg.hasChanged);
    for (const auto& spread : a.Spreads) {
        EXPECT_TRUE(spread->bufferThumbnail.isNull()) << "the strip draws the new shape, not the old thumbnail";
        EXPECT_TRUE(spread->buffer.isNull());
    }
}

TEST_F(PresetResize, SpreadLimitsAreCheckedBeforeAsking)
{
    openAlbum(65);
    CCPresetAlbum& f = makeForm();
    f.forNewAlbum = false;
    f.setup();
    choose(f.ZSPopupAlbumSizes(), "Book 12x8"); // 20 to 60 spreads
    emit f.ZSButtonPictureOK()->Action();
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Your current number of spreads (65) exceeds the supplier's maximum number of spreads (60)."});
    EXPECT_EQ(host.album->Width(), 6000);

    host.album->Spreads.resize(6);
    answers.clear();
    answers.pushYes();
    emit f.ZSButtonPictureOK()->Action();
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(answers.asked()[0].text.contains(
        "\nAlso, your current number of spreads (6) will increase to the supplier's minimum number of spreads (20).\n\n"));
    EXPECT_EQ(host.album->Spreads.size(), 20);
    EXPECT_EQ(host.album->Width(), 7200);
}

TEST_F(PresetResize, ResizeWindowHostsTheFormInResizeMode)
{
    openAlbum(1);
    NewAlbumForms saved = newAlbumForms();
    newAlbumForms().makePresetForm = [](QWidget* parent) -> QWidget* { return new CCPresetAlbum(parent); };
    newAlbumForms().setupPresetForm = [](QWidget* w) {
        auto* preset = qobject_cast<CCPresetAlbum*>(w);
        preset->forNewAlbum = false;
        preset->setup();
    };
    {
        WindowResizeAlbum window;
        auto* preset = qobject_cast<CCPresetAlbum*>(window.CCPresetAlbum1());
        ASSERT_NE(preset, nullptr);
        EXPECT_TRUE(preset->isVisibleTo(&window)) << "an album of a maker's size opens on the preset pane";
        newAlbumForms().setupPresetForm(preset);
        EXPECT_TRUE(preset->ZSButtonPictureOK()->isVisibleTo(preset));
        // Cancel closes the window and changes nothing.
        window.show();
        emit preset->ZSButtonPictureCancel()->Action();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(host.album->Width(), 6000);
    }
    newAlbumForms() = saved;

    // Without an open album resize mode says so and leaves.
    host.album.reset();
    auto* f = new CCPresetAlbum();
    QPointer<CCPresetAlbum> guard(f);
    f->forNewAlbum = false;
    f->setup();
    EXPECT_EQ(answers.askedTexts(), QStringList{"There is no Album to redimension"});
    EXPECT_TRUE(f->ZSButtonPicture1()->isVisibleTo(f));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "the form is closed";
}

} // namespace
