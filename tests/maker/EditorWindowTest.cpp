// The catalogue editor window: versions on opening, the CSV import, the
// Add Supplier run, the close guard, the link, the export and the heading's
// chord that opens it.
#include "MakerFixture.h"
#include "albums/HeadingChord.h"
#include "maker/MakerTools.h"
#include "maker/WindowAlbumCompany.h"
#include "maker/WindowPublish.h"
#include "support/FocusMarkCheck.h"
#include "widgets/controls/DesktopOpen.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {
// Closed: hidden, and gone once the deferred deletion has run.
bool closed(const QPointer<QWidget>& w)
{
    QTest::qWait(1);
    return w.isNull() || !w->isVisible();
}

template <typename W>
QList<W*> openWindows()
{
    QList<W*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* typed = qobject_cast<W*>(w); typed && typed->isVisible())
            found << typed;
    return found;
}
} // namespace

class EditorWindowTest : public MakerTest {
protected:
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<WindowAlbumCompany*>(w) || qobject_cast<WindowPublish*>(w))
                delete w;
        DesktopOpen::setOpener({});
        HeadingChord::setOpener({});
        HeadingChord::setReader({});
        MakerTest::TearDown();
    }
    QString csv(const QString& name, const QByteArray& content)
    {
        const QString path = files.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    // A new editor with the Acme Books file loaded.
    WindowAlbumCompany* loadedEditor(const QByteArray& content = kAcme)
    {
        auto* editor = new WindowAlbumCompany;
        answers.pushFile(csv("VQ - Acme Books - Internal Use.csv", content));
        editor->PushButton1_Action();
        answers.clear();
        return editor;
    }
    static QStringList column(const QTableWidget* list, int c)
    {
        QStringList texts;
        for (int r = 0; r < list->rowCount(); ++r)
            texts << (list->item(r, c) ? list->item(r, c)->text() : QString());
        return texts;
    }
    static inline const QByteArray kAcme = "8x10,2400,3000,0.25,300\n"
                                           ",skip,me\n"
                                           "12x12,3600,3600,0.125,300,px,-,-,Yes,-,mm,3,-,-,-,-,Spreads,Jpegs,10,40\n";
    QTemporaryDir files;
};

TEST_F(EditorWindowTest, OpeningShowsBothVersionsAndMarksLocalChangesAsPending)
{
    setLocalVersion(2, 54);
    QPointer<WindowAlbumCompany> ahead = new WindowAlbumCompany;
    EXPECT_EQ(fetched, QStringList{"https://maker.test/crm_scripts/folvane/v2/softwareupdatesupplierv1.txt"});
    EXPECT_EQ(answers.askedTexts(), QStringList{"You have changes that are pending upload."});
    EXPECT_TRUE(ahead->PushButtonPublish()->isEnabled());
    EXPECT_EQ(ahead->Label6()->text(), "Local Supplier File v2.54");
    EXPECT_EQ(ahead->Label8()->text(), "Online Supplier File v2.53");
    EXPECT_EQ(ahead->Label7()->text(), "https://maker.test/crm_scripts/folvane/v2/suppliersv1.txt");
    EXPECT_EQ(ahead->windowTitle(), "Album Supplier");
    EXPECT_EQ(ahead->size(), QSize(778, 666));
    EXPECT_FALSE(ahead->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(ahead->Extract()->isVisibleTo(ahead));
    EXPECT_EQ(ahead->Listbox1()->columnCount(), 20);

    answers.clear();
    setLocalVersion(2, 53);
    QPointer<WindowAlbumCompany> same = new WindowAlbumCompany;
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_FALSE(same->PushButtonPublish()->isEnabled());
    EXPECT_FALSE(same->TextField1()->isEnabled());
    EXPECT_FALSE(same->PushButtonCode()->isEnabled());

    // An unreadable version file says nothing about pending changes.
    setLocalVersion(9, 9);
    onlineVersionText = "<html>busy</html>";
    QPointer<WindowAlbumCompany> unknown = new WindowAlbumCompany;
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_FALSE(unknown->PushButtonPublish()->isEnabled());
    EXPECT_FALSE(unknown->Label8()->text().contains("v0.0"));
}

TEST_F(EditorWindowTest, ImportFillsTheListWithMillimetreTrimAndTheSupplierNames)
{
    auto* editor = new WindowAlbumCompany;
    editor->CheckBox1()->setChecked(false);
    answers.pushFile(csv("VQ - Acme Books - Internal Use.csv", kAcme));
    editor->PushButton1_Action();
    EXPECT_EQ(answers.askedTexts().count("Skipping empty album rows"), 1);
    const QTableWidget* list = editor->Listbox1();
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(column(list, 0), (QStringList{"8x10", "12x12"}));
    EXPECT_EQ(column(list, 3), (QStringList{"6.35", "3.175"}));
    EXPECT_EQ(list->item(0, 0)->data(Qt::UserRole).toString(), "0.25");
    EXPECT_EQ(column(list, 19), (QStringList{"", "40"}));
    EXPECT_TRUE(editor->CheckBox1()->isChecked());
    EXPECT_EQ(editor->Label2()->text(), "VQ - Acme Books - Internal Use.csv");
    EXPECT_EQ(editor->TextField1()->text(), "Acme Books");
    EXPECT_EQ(editor->TextField2()->text(), "acmebooks");
    EXPECT_TRUE(editor->TextField1()->isEnabled());
    EXPECT_FALSE(editor->TextField2()->isEnabled());
    EXPECT_TRUE(editor->PushButtonCode()->isEnabled());

    // The switch rewrites the trim from the file's inches, both ways.
    editor->CheckBox1()->setChecked(false);
    EXPECT_EQ(column(list, 3), (QStringList{"0.25", "0.125"}));
    editor->CheckBox1()->setChecked(true);
    EXPECT_EQ(column(list, 3), (QStringList{"6.35", "3.175"}));

    // Typing keeps the short name in step.
    editor->TextField1()->setText("Light Box Co");
    EXPECT_EQ(editor->TextField2()->text(), "lightboxco");

    // Cancelling the dialog empties the list, beeps, and keeps the rest.
    answers.clear();
    editor->PushButton1_Action();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_TRUE(editor->albumCSV.isEmpty());
    EXPECT_EQ(editor->Label2()->text(), "VQ - Acme Books - Internal Use.csv");
    EXPECT_TRUE(editor->PushButtonCode()->isEnabled());
    answers.clear();
    editor->PushButtonCode_Action();
    EXPECT_EQ(answers.askedTexts(), QStringList{"browse to load  a csv file first"});

    // A file without a comma loads nothing and enables nothing more.
    auto* other = new WindowAlbumCompany;
    answers.pushFile(csv("plain.csv", "just words\nmore words"));
    other->PushButton1_Action();
    EXPECT_EQ(other->Listbox1()->rowCount(), 0);
    EXPECT_EQ(other->Label2()->text(), "plain.csv");
    EXPECT_FALSE(other->PushButtonCode()->isEnabled());
}

TEST_F(EditorWindowTest, AddingANewSupplierSavesOneAboveOnlineAndLeavesBothDesktopFiles)
{
    setLocalVersion(7, 1); // the local version does not count
    onlineVersionText = "majorversion=2<newItem>minorversion=99<newItem>";
    addStored("Zeta", {size("Z", 1, 1, 0, 300)});
    auto* editor = loadedEditor();
    answers.clear();
    editor->PushButtonCode_Action();
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"This install has been updated with the changes required, please verify all is well."});

    EXPECT_EQ(store->MajorVersion, 3);
    EXPECT_EQ(store->MinorVersion, 0);
    const auto added = store->getSupplier("Acme Books");
    ASSERT_EQ(added->AlbumSizes.size(), 2);
    EXPECT_DOUBLE_EQ(added->AlbumSizes[0]->Trim, 6.35);
    EXPECT_EQ(added->AlbumSizes[1]->gutterTrimOn, "true");
    EXPECT_EQ(added->AlbumSizes[1]->zeelasFormat, "jpg");
    EXPECT_EQ(added->AlbumSizes[1]->maxSpreadCount, 40);
    EXPECT_EQ(store->getSupplier("Zeta")->AlbumSizes.size(), 1);

    EXPECT_EQ(readAll(desktop("suppliersv1.txt")), readAll(store->preferencesFile()));
    const QStringList code = lines(desktop("All Suppliers Marn code.txt"));
    EXPECT_EQ(code.value(1), "me.MajorVersion = 3");
    EXPECT_EQ(code.value(2), "me.MinorVersion = 0");
    EXPECT_LT(code.indexOf("Dim acmebooks as new Supplier"), code.indexOf("Dim zeta as new Supplier"));

    EXPECT_TRUE(editor->PushButtonPublish()->isEnabled());
    EXPECT_EQ(editor->Listbox1()->rowCount(), 0);
    EXPECT_TRUE(editor->TextField1()->text().isEmpty());
    EXPECT_FALSE(editor->TextField1()->isEnabled());
    EXPECT_TRUE(editor->TextField2()->text().isEmpty());
    EXPECT_EQ(editor->Label6()->text(), "Local Supplier File v3.0");
    EXPECT_EQ(editor->supplierName, "Acme Books");

    answers.clear();
    editor->PushButtonCode_Action();
    EXPECT_EQ(answers.askedTexts(), QStringList{" fill out the supplier name fields"});
}

TEST_F(EditorWindowTest, AnExistingSupplierIsOverwrittenOnlyWhenTheMakerSaysSo)
{
    addStored("ACME BOOKS", {size("Old", 1, 1, 0, 300)});
    const QByteArray before = readAll(store->preferencesFile());
    auto* editor = loadedEditor();

    answers.clear();
    answers.pushButton(1); // Cancel
    editor->PushButtonCode_Action();
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.asked()[0].text, "You are trying to update an existing supplier : Acme Books!");
    EXPECT_EQ(answers.asked()[0].buttons.value(0), "Overwrite");
    EXPECT_EQ(readAll(store->preferencesFile()), before);
    EXPECT_FALSE(QFile::exists(desktop("suppliersv1.txt")));
    EXPECT_EQ(editor->Listbox1()->rowCount(), 2);

    answers.clear();
    answers.pushButton(0); // Overwrite
    editor->PushButtonCode_Action();
    EXPECT_EQ(answers.askedTexts().mid(1),
              (QStringList{"Old version deleted, starting to re-add...",
                           "This install has been updated with the changes required, please verify all is well."}));
    EXPECT_EQ(store->getSavedSupplierNames(), QStringList{"Acme Books"});
    const auto replaced = store->getSupplier("Acme Books");
    ASSERT_EQ(replaced->AlbumSizes.size(), 2);
    EXPECT_EQ(replaced->AlbumSizes[0]->Name, "8x10");
    EXPECT_EQ(store->MinorVersion, 54);
}

TEST_F(EditorWindowTest, AnUnreadableOnlineVersionStopsTheRunBeforeAnythingChanges)
{
    addStored("Acme Books", {size("Old", 1, 1, 0, 300)});
    const QByteArray before = readAll(store->preferencesFile());
    auto* editor = loadedEditor();
    for (const QString& reply : {QString(), QString("majorversion=2<newItem>")}) {
        onlineVersionText = reply;
        answers.clear();
        editor->PushButtonCode_Action();
        ASSERT_EQ(answers.asked().size(), 1); // the message, no overwrite question
        EXPECT_TRUE(answers.asked()[0].text.contains("could not be read"));
        EXPECT_EQ(readAll(store->preferencesFile()), before);
        EXPECT_FALSE(QFile::exists(desktop("suppliersv1.txt")));
        EXPECT_EQ(editor->Listbox1()->rowCount(), 2);
        EXPECT_FALSE(editor->PushButtonPublish()->isEnabled());
    }
}

TEST_F(EditorWindowTest, CloseAsksOnlyWhileAPublicationIsPending)
{
    QPointer<WindowAlbumCompany> quiet = new WindowAlbumCompany;
    quiet->show();
    quiet->PushButtonCancel_Action();
    EXPECT_TRUE(closed(quiet.data()));
    EXPECT_TRUE(answers.asked().isEmpty());

    QPointer<WindowAlbumCompany> pending = loadedEditor();
    pending->show();
    pending->PushButtonPublish()->setEnabled(true);
    answers.pushNo();
    pending->PushButtonCancel_Action();
    ASSERT_FALSE(closed(pending.data()));
    EXPECT_EQ(answers.askedTexts(), QStringList{"You have not uploaded your changes.\n\nDo you want to close?"});
    EXPECT_EQ(pending->Listbox1()->rowCount(), 2);
    EXPECT_EQ(pending->TextField1()->text(), "Acme Books");
    // Esc does nothing.
    QTest::keyClick(pending, Qt::Key_Escape);
    EXPECT_FALSE(closed(pending.data()));
    answers.pushYes();
    pending->PushButtonCancel_Action();
    EXPECT_TRUE(closed(pending.data()));
}

TEST_F(EditorWindowTest, LinkOpensThePublishedCatalogueAndLooksLikeALinkUnderThePointer)
{
    QList<QUrl> opened;
    DesktopOpen::setOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    auto* editor = new WindowAlbumCompany;
    EXPECT_FALSE(editor->Label7_MouseDown(3, 4));
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://maker.test/crm_scripts/folvane/v2/suppliersv1.txt")});
    editor->Label7_MouseEnter();
    EXPECT_TRUE(editor->Label7()->font().underline());
    EXPECT_EQ(editor->Label7()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    editor->Label7_MouseExit();
    EXPECT_FALSE(editor->Label7()->font().underline());
    EXPECT_EQ(editor->Label7()->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST_F(EditorWindowTest, HiddenExportWritesTheCatalogueCsvAndMarksAPublication)
{
    addStored("Acme", {size("8x8", 2400, 2400, 3, 300)});
    auto* editor = new WindowAlbumCompany;
    editor->Extract_Action();
    EXPECT_TRUE(editor->PushButtonPublish()->isEnabled());
    const QStringList csvLines = lines(desktop("All Suppliers.csv"));
    EXPECT_EQ(csvLines.mid(8, 2), (QStringList{"Acme", "Acme,8x8,2400,2400,3,300,,,,,,,,,,,,,0,0"}));
}

TEST_F(EditorWindowTest, PublishClosesTheEditorAndOpensThePublisher)
{
    QPointer<WindowAlbumCompany> editor = loadedEditor();
    editor->show();
    editor->PushButtonPublish()->setEnabled(true);
    editor->PushButtonPublish_Action(); // no question, even with rows not added
    EXPECT_TRUE(closed(editor.data()));
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_EQ(openWindows<WindowPublish>().size(), 1);
}

TEST_F(EditorWindowTest, HeadingChordOpensAnEditorOnlyInMakerBuildsWithTheKeysHeld)
{
    const struct {
        Qt::KeyboardModifiers keys;
        bool opens;
    } chords[] = {
        {Qt::AltModifier | Qt::ControlModifier, true}, // Option+Command on a Mac, Ctrl+Alt elsewhere
        {Qt::AltModifier | Qt::MetaModifier, true},    // Control+Option on a Mac
        {Qt::AltModifier, false},
        {Qt::ControlModifier, false},
        {Qt::MetaModifier, false},
        {Qt::ControlModifier | Qt::MetaModifier, false},
        {Qt::ShiftModifier | Qt::AltModifier, false},
    };
    for (const auto& c : chords)
        EXPECT_EQ(HeadingChord::opens(c.keys), c.opens) << int(c.keys);

    Qt::KeyboardModifiers held = Qt::AltModifier | Qt::ControlModifier;
    HeadingChord::setReader([&held] { return held; });
    HeadingChord::headingClicked(); // no opener: a photographer's build
    EXPECT_TRUE(openWindows<WindowAlbumCompany>().isEmpty());

    MakerTools::install();
    HeadingChord::headingClicked();
    HeadingChord::headingClicked();
    EXPECT_EQ(openWindows<WindowAlbumCompany>().size(), 2);
    held = Qt::ControlModifier;
    HeadingChord::headingClicked();
    EXPECT_EQ(openWindows<WindowAlbumCompany>().size(), 2);
    EXPECT_FALSE(openWindows<WindowAlbumCompany>().first()->isModal());
}

// The editor list shows a focus ring when Tab gives it the focus, as the
// name field and the buttons show the desktop's.
TEST_F(EditorWindowTest, TheListShowsAFocusRingAsTheFieldsDo)
{
    auto* editor = loadedEditor();
    editor->show();
    const QStringList ringed{"Listbox1", "TextField1", "PushButton1", "PushButtonCode", "PushButtonCancel"};
    // The check box's focus look is the desktop style's own, around its caption.
    EXPECT_EQ(FocusMarkCheck::faults(editor, ringed, {"CheckBox1"}), QStringList());
}
