// The catalogue store's file: what save writes, byte for byte, what a store
// reads back, the supplier records it builds and takes, and how a save
// replaces the application's store.
#include "app/StoreFileWrite.h"
#include "suppliers/SupplierAlbum.h"
#include "suppliers/SupplierPreferences.h"

#include "support/PipeInPlace.h"
#include "support/FullDisk.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>

#include <optional>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class SupplierStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SupplierPreferences::setApplicationStoreReplacer(
            [this](std::unique_ptr<SupplierPreferences> fresh) { replaced = std::move(fresh); });
    }
    void TearDown() override { SupplierPreferences::setApplicationStoreReplacer({}); }
    QString path(const char* name = "suppliers.txt") const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    std::unique_ptr<SupplierPreferences> replaced;
};

std::shared_ptr<SupplierAlbum> size(const char* name, double w, double h, double trim, qint64 dpi)
{
    auto s = std::make_shared<SupplierAlbum>();
    s->Name = QString::fromUtf8(name);
    s->Width = w;
    s->Height = h;
    s->Trim = trim;
    s->DPI = dpi;
    return s;
}

TEST_F(SupplierStoreTest, SaveWritesVersionsThenEachSupplierSortedThenTheEndLine)
{
    SupplierPreferences store(path());
    EXPECT_TRUE(store.prefrencesisblank());
    EXPECT_EQ(store.MajorVersion, 0) << "a file without version records reads as 0";
    Supplier zeta;
    zeta.Name = "Zeta";
    zeta.AlbumSizes << size("Album 15x20", 1525, 2030, 7, 254);
    Supplier pro;
    pro.Name = "pro";
    auto flush = size("Flush 10x10", 3000, 3000, 6.35, 300);
    flush->ColorProfile = "Adobe RGB (1998)";
    flush->gutterTrimOn = "Yes";
    flush->safeGuidesUnits = "Inches";
    flush->zeelas = "Spreads";
    flush->zeelasFormat = "PDF files";
    flush->minSpreadCount = 10;
    pro.AlbumSizes << flush;
    Supplier proLab;
    proLab.Name = "Pro Lab";
    proLab.AlbumSizes << size("Square", 2400, 2400, 3, 300);
    store.setValueSupplier(zeta);
    store.setValue("MajorVersion", 2);
    store.setValue("MinorVersion", "53 ");
    store.setValueSupplier(proLab);
    store.setValueSupplier(pro);
    store.setValue("orphanwidth", "1"); // names no supplier: written after the groups
    store.save();

    const QByteArray expected =
        "<PreferenceItem>MajorVersion<PreferenceValue>2\n"
        "<PreferenceItem>MinorVersion<PreferenceValue>53\n"
        // Name lines sort by their whole text: "Pro Lab…" before "pro…".
        "<PreferenceItem>Pro Labsuppliername<PreferenceValue>Pro Lab\n"
        "<PreferenceItem>Pro LabSquarealbumname<PreferenceValue>Square\n"
        "<PreferenceItem>Pro LabSquarewidth<PreferenceValue>2400\n"
        "<PreferenceItem>Pro LabSquareheight<PreferenceValue>2400\n"
        "<PreferenceItem>Pro LabSquaretrim<PreferenceValue>3\n"
        "<PreferenceItem>Pro LabSquaredpi<PreferenceValue>300\n"
        "<PreferenceItem>Pro LabSquareminSpreadCount<PreferenceValue>0\n"
        "<PreferenceItem>Pro LabSquaremaxSpreadCount<PreferenceValue>0\n"
        // "pro" lies inside "Pro Lab": Pro Lab's records stand after their
        // own name alone, not again after pro's.
        "<PreferenceItem>prosuppliername<PreferenceValue>pro\n"
        "<PreferenceItem>proFlush 10x10albumname<PreferenceValue>Flush 10x10\n"
        "<PreferenceItem>proFlush 10x10width<PreferenceValue>3000\n"
        "<PreferenceItem>proFlush 10x10height<PreferenceValue>3000\n"
        "<PreferenceItem>proFlush 10x10trim<PreferenceValue>6.35\n"
        "<PreferenceItem>proFlush 10x10dpi<PreferenceValue>300\n"
        "<PreferenceItem>proFlush 10x10colorProfile<PreferenceValue>Adobe RGB (1998)\n"
        "<PreferenceItem>proFlush 10x10gutterTrimOn<PreferenceValue>true\n"
        "<PreferenceItem>proFlush 10x10gutterTrimValue<PreferenceValue>\n"
        "<PreferenceItem>proFlush 10x10safeGuidesUnits<PreferenceValue>inches\n"
        "<PreferenceItem>proFlush 10x10zeelAs<PreferenceValue>spreads\n"
        "<PreferenceItem>proFlush 10x10zeelAsFormat<PreferenceValue>pdf\n"
        "<PreferenceItem>proFlush 10x10minSpreadCount<PreferenceValue>10\n"
        "<PreferenceItem>proFlush 10x10maxSpreadCount<PreferenceValue>0\n"
        "<PreferenceItem>Zetasuppliername<PreferenceValue>Zeta\n"
        "<PreferenceItem>ZetaAlbum 15x20albumname<PreferenceValue>Album 15x20\n"
        "<PreferenceItem>ZetaAlbum 15x20width<PreferenceValue>1525\n"
        "<PreferenceItem>ZetaAlbum 15x20height<PreferenceValue>2030\n"
        "<PreferenceItem>ZetaAlbum 15x20trim<PreferenceValue>7\n"
        "<PreferenceItem>ZetaAlbum 15x20dpi<PreferenceValue>254\n"
        "<PreferenceItem>ZetaAlbum 15x20minSpreadCount<PreferenceValue>0\n"
        "<PreferenceItem>ZetaAlbum 15x20maxSpreadCount<PreferenceValue>0\n"
        "<PreferenceItem>orphanwidth<PreferenceValue>1\n"
        "<PreferenceItem>This is the End\n";
    EXPECT_EQ(readAll(path()).toStdString(), expected.toStdString());
    EXPECT_EQ(QFile(path()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // Read back, it is the same catalogue, each size once, and the store
    // saves the same bytes again.
    SupplierPreferences again(path());
    EXPECT_FALSE(again.prefrencesisblank());
    EXPECT_EQ(again.MajorVersion, 2);
    EXPECT_EQ(again.MinorVersion, 53);
    EXPECT_EQ(again.getSavedSupplierNames(), (QStringList{"pro", "Pro Lab", "Zeta"}));
    EXPECT_EQ(again.getSavedSupplierAlbums("Pro Lab"), QStringList{"Square"});
    EXPECT_EQ(again.getSavedSupplierAlbums("pro"), QStringList{"Flush 10x10"});
    const auto sortedRecords = [](const SupplierPreferences& s) {
        QStringList lines = s.getAllValues().split('\n');
        lines.sort();
        return lines;
    };
    EXPECT_EQ(sortedRecords(again), sortedRecords(store));
    EXPECT_EQ(again.getSupplier("Pro Lab")->AlbumSizes.size(), 1);
    EXPECT_EQ(again.getSupplier("pro")->AlbumSizes.at(0)->ColorProfile, "Adobe RGB (1998)");
    const QByteArray first = readAll(path());
    again.save();
    EXPECT_EQ(readAll(path()), first);
}

TEST_F(SupplierStoreTest, EverySaveReplacesTheApplicationStoreWithOneReadFromTheFile)
{
    // The replacement reads the default catalogue file (in the test's home).
    SupplierPreferences first;
    first.setValue("MajorVersion", 3);
    first.save();
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->MajorVersion, 3);
    EXPECT_EQ(replaced->preferencesFile(), first.preferencesFile());
    EXPECT_TRUE(readAll(first.preferencesFile()).endsWith("<PreferenceItem>This is the End\n"));

    // A failed write (three tries) tells the user once, leaves the old file
    // as it was, replaces nothing and keeps this store's records in memory.
    replaced.reset();
    SupplierPreferences broken(path());
    broken.setValue("MajorVersion", 9);
    QFile::remove(path());
    ASSERT_TRUE(QDir(dir.path()).mkdir("suppliers.txt")); // a folder where the file should be
    ScriptedAnswers answers;
    broken.save();
    EXPECT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(answers.asked().value(0).text.contains("could not be saved"));
    EXPECT_FALSE(replaced);
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_EQ(broken.getValue("majorversion").toString(), "9");
}

TEST_F(SupplierStoreTest, ASaveOnAFullDiskNamesTheSystemsReason)
{
    SupplierPreferences store(path());
    store.setValue("MajorVersion", 3);
    store.save();
    const QByteArray before = readAll(path());
    replaced.reset();
    Supplier lab;
    lab.Name = "Big Lab";
    for (int i = 0; i < 60; ++i)
        lab.AlbumSizes << size(QStringLiteral("Album %1").arg(i).toUtf8().constData(), 3000, 3000, 6.35, 300);
    store.setValueSupplier(lab);
    ScriptedAnswers answers;
    {
        FullDisk full(before.size() + 16);
        store.save();
    }
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.asked().value(0).text, QStringLiteral("The supplier catalogue could not be saved to ") + path()
                                                 + QStringLiteral(": ") + qt_error_string(EFBIG));
    EXPECT_EQ(readAll(path()), before);
    EXPECT_FALSE(replaced);
}

// Suppliers named Pro, Pro Lab and Pro Lab Digital, whose names hold one
// another's, in a catalogue of some megabytes: what a start reads, the save
// writes back as it was, so the next start reads it too (it is not set
// aside as larger than a settings file), and every save after is the same.
TEST_F(SupplierStoreTest, ACatalogueOfSuppliersWhoseNamesHoldOneAnothersIsWrittenBackAsRead)
{
    {
        SupplierPreferences store(path());
        store.setValue("MajorVersion", 2);
        store.setValue("MinorVersion", 53);
        for (const auto& [name, sizes] : {std::pair{"Pro", 10}, {"Pro Lab", 10}, {"Pro Lab Digital", 6500}}) {
            Supplier supplier;
            supplier.Name = QString::fromLatin1(name);
            for (int i = 0; i < sizes; ++i)
                supplier.AlbumSizes << size(QStringLiteral("Square %1").arg(i, 5, 10, QLatin1Char('0')).toUtf8().constData(),
                                            2400, 2400, 3, 300);
            store.setValueSupplier(supplier);
        }
        store.save();
    }
    const QByteArray read = readAll(path());
    ASSERT_GT(read.size(), 3 << 20);
    ASSERT_LT(read.size(), 4 << 20);
    ScriptedAnswers answers;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        SupplierPreferences store(path());
        EXPECT_EQ(store.getSavedSupplierAlbums("Pro Lab Digital").size(), 6500);
        EXPECT_EQ(store.getSavedSupplierAlbums("Pro Lab").size(), 10);
        EXPECT_EQ(store.getSavedSupplierAlbums("Pro").size(), 10);
        store.save();
        EXPECT_EQ(readAll(path()).size(), read.size()) << "as many bytes written as read";
        EXPECT_EQ(readAll(path()), read);
    }
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("suppliers-unreadable.txt")));
}

// A save whose file the next start would not read (larger than a settings
// file can be) is refused once, naming why; the file saved before stays, and
// this store stays the application's.
TEST_F(SupplierStoreTest, ASaveItsNextReadWouldRefuseIsNotWrittenAndSaysWhy)
{
    SupplierPreferences store(path());
    store.setValue("MajorVersion", 3);
    store.save();
    const QByteArray before = readAll(path());
    replaced.reset();
    store.setValue("notes", QString(9 << 20, QLatin1Char('x')));
    ScriptedAnswers answers;
    store.save();
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral("The supplier catalogue could not be saved to ") + path()
                                                + QStringLiteral(": it would have 9.0 MB, more than the 8 MB a "
                                                                 "settings file can have")});
    EXPECT_EQ(readAll(path()), before);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(SupplierPreferences(path()).getValue("majorversion").toString(), "3");
}

TEST_F(SupplierStoreTest, WithoutAPreferencesFolderTheStoreWorksInMemory)
{
    TempHome home;
    // A file where the configuration folder should be: it cannot be made.
    const QString blocked = home.path() + "/blocked";
    writeAll(blocked, "not a folder");
    qputenv("XDG_CONFIG_HOME", blocked.toUtf8());
    ScriptedAnswers answers;
    SupplierPreferences store;
    EXPECT_EQ(answers.askedTexts(), QStringList{"The user preferences directory is not found on this computer!"})
        << "three tries, one message";
    EXPECT_FALSE(store.prefrencesisblank());
    EXPECT_TRUE(store.getSavedSupplierNames().isEmpty());
    store.setValue("Acmesuppliername", "Acme");
    EXPECT_EQ(store.getSavedSupplierNames(), QStringList{"Acme"});
    answers.clear();
    store.save();
    EXPECT_EQ(answers.asked().size(), 1);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(store.getSavedSupplierNames(), QStringList{"Acme"});
}

TEST_F(SupplierStoreTest, HandMadeFileIsReadAndRewrittenInTheStoresOwnForm)
{
    // CRLF line ends, a supplier whose name begins another's, a size record
    // whose supplier is gone, a value spanning two lines, no end line.
    writeAll(path(), "<PreferenceItem>MajorVersion<PreferenceValue>2\r\n"
                     "<PreferenceItem>MinorVersion<PreferenceValue>7\r\n"
                     "<PreferenceItem>Prosuppliername<PreferenceValue>Pro\r\n"
                     "<PreferenceItem>ProA1albumname<PreferenceValue>A1\r\n"
                     "<PreferenceItem>ProA1width<PreferenceValue>100\r\n"
                     "<PreferenceItem>Pro Labsuppliername<PreferenceValue>Pro Lab\r\n"
                     "<PreferenceItem>Pro LabB2albumname<PreferenceValue>B2\r\n"
                     "<PreferenceItem>Pro LabB2colorProfile<PreferenceValue>line one\r\nline two\r\n"
                     "<PreferenceItem>GoneC3albumname<PreferenceValue>C3\r\n");
    SupplierPreferences store(path());
    EXPECT_EQ(store.MinorVersion, 7);
    EXPECT_EQ(store.getSavedSupplierNames(), (QStringList{"Pro", "Pro Lab"}));
    // Each supplier lists only its own sizes, though "Pro" begins "Pro Lab".
    EXPECT_EQ(store.getSavedSupplierAlbums("Pro"), (QStringList{"A1"}));
    EXPECT_EQ(store.getSupplier("Pro Lab")->AlbumSizes.at(0)->ColorProfile, "line one\r\nline two");
    EXPECT_EQ(store.getSupplier("Pro")->AlbumSizes.at(0)->Width, 100);

    store.save();
    // Name lines sort by their whole text: "Pro Lab…" before "Pro…".
    const QByteArray expected = "<PreferenceItem>MajorVersion<PreferenceValue>2\n"
                                "<PreferenceItem>MinorVersion<PreferenceValue>7\n"
                                "<PreferenceItem>Pro Labsuppliername<PreferenceValue>Pro Lab\n"
                                "<PreferenceItem>Pro LabB2albumname<PreferenceValue>B2\n"
                                "<PreferenceItem>Pro LabB2colorProfile<PreferenceValue>line one\r\nline two\n"
                                "<PreferenceItem>Prosuppliername<PreferenceValue>Pro\n"
                                "<PreferenceItem>ProA1albumname<PreferenceValue>A1\n"
                                "<PreferenceItem>ProA1width<PreferenceValue>100\n"
                                "<PreferenceItem>GoneC3albumname<PreferenceValue>C3\n"
                                "<PreferenceItem>This is the End\n";
    EXPECT_EQ(readAll(path()).toStdString(), expected.toStdString())
        << "Pro Lab's records stand under their own name alone, a supplier's records together in the order read; "
           "the orphan record follows the groups";

    // Read back, the records survive any number of saves.
    SupplierPreferences again(path());
    EXPECT_EQ(again.getSavedSupplierAlbums("Pro Lab"), (QStringList{"B2"}));
    EXPECT_EQ(again.getValue("GoneC3albumname").toString(), "C3");
    EXPECT_EQ(again.getSupplier("Pro")->AlbumSizes.size(), 1);
    const auto sortedRecords = [](const SupplierPreferences& s) {
        QStringList lines = s.getAllValues().split('\n');
        lines.sort();
        return lines;
    };
    again.save();
    SupplierPreferences third(path());
    EXPECT_EQ(sortedRecords(third), sortedRecords(again));
    EXPECT_EQ(third.getSupplier("Pro")->AlbumSizes.at(0)->Name, "A1");
    EXPECT_EQ(third.getSupplier("Pro Lab")->AlbumSizes.size(), 1);
}

// A size named after another supplier stands only under its own, once:
// read back, the sizes keep their order, and the next save writes the same
// file. A file of an earlier version, which wrote such a size under the
// other supplier too (ahead of its own group when that supplier sorts
// first), reads in the same order and is written back with each record once.
TEST_F(SupplierStoreTest, ASizeNamedAfterAnotherSupplierStandsOnceUnderItsOwnAndKeepsItsPlace)
{
    SupplierPreferences store(path());
    Supplier zeta;
    zeta.Name = "Zeta";
    zeta.AlbumSizes << size("Alpha", 1, 1, 0, 300) << size("Pro 10", 2, 2, 0, 300) << size("Beta", 3, 3, 0, 300);
    Supplier pro;
    pro.Name = "Pro";
    pro.AlbumSizes << size("P1", 4, 4, 0, 300);
    store.setValueSupplier(zeta);
    store.setValueSupplier(pro);
    store.save();

    const QByteArray first = readAll(path());
    EXPECT_EQ(first.count("<PreferenceItem>ZetaPro 10width<PreferenceValue>2\n"), 1);
    EXPECT_EQ(first.count("<PreferenceItem>ZetaAlphawidth<PreferenceValue>1\n"), 1);
    EXPECT_GT(first.indexOf("ZetaPro 10albumname"), first.indexOf("Zetasuppliername")) << "under Zeta only";
    SupplierPreferences again(path());
    EXPECT_EQ(again.getSavedSupplierAlbums("Zeta"), (QStringList{"Alpha", "Pro 10", "Beta"}));
    EXPECT_EQ(again.getSavedSupplierAlbums("Pro"), QStringList{"P1"});
    EXPECT_EQ(again.getSupplier("Zeta")->AlbumSizes.at(1)->Width, 2);
    again.save();
    EXPECT_EQ(readAll(path()).toStdString(), first.toStdString());

    // As an earlier version wrote it: Zeta's "Pro 10" under Pro as well.
    QByteArray earlier = first;
    QByteArray repeated;
    for (const QByteArray& line : first.split('\n'))
        if (line.contains("ZetaPro 10"))
            repeated += line + '\n';
    const qsizetype proGroup = earlier.indexOf("<PreferenceItem>ProP1albumname");
    ASSERT_GT(proGroup, 0);
    earlier.insert(proGroup, repeated);
    writeAll(path(), earlier);
    SupplierPreferences older(path());
    EXPECT_EQ(older.getSavedSupplierAlbums("Zeta"), (QStringList{"Alpha", "Pro 10", "Beta"}));
    EXPECT_EQ(older.getSavedSupplierAlbums("Pro"), QStringList{"P1"});
    older.save();
    EXPECT_EQ(readAll(path()).toStdString(), first.toStdString());
    SupplierPreferences third(path());
    EXPECT_EQ(third.getSavedSupplierAlbums("Zeta"), (QStringList{"Alpha", "Pro 10", "Beta"}));
}

// A supplier record whose key and stored name differ (written by hand, or a
// key repeated with another name, the later one read): the store lists its
// sizes under the stored name, which no group of the save looks for, so
// they stand in the groups their keys take, as the format has it, and come
// back in the order the saved file holds them. Where the record holds its
// own name, its key repeated or not, the sizes keep their order. Either way
// the save writes back every record it read, once, the records of no
// supplier after the last group however few records the groups hold, and
// the next save writes the same file.
TEST_F(SupplierStoreTest, SaveWritesBackEveryRecordItRead)
{
    const auto item = [](const char* key, const char* value) {
        return "<PreferenceItem>" + QByteArray(key) + "<PreferenceValue>" + value + "\n";
    };
    const struct {
        const char* what;
        QByteArray file;
        QString listedUnder; // the stored name
        QStringList sizes;   // listed under it, as read
        QStringList sizesOnceSaved;
        QByteArray lastRecord; // the line before the end line
    } cases[] = {
        {"a key that names another", item("Acme Labsuppliername", "Acme") + item("AcmeA1albumname", "A1"), "Acme",
         {"A1"}, {"A1"}, item("AcmeA1albumname", "A1")},
        // Pro's "Square 8" names no supplier and follows the groups; its
        // "Acme 10" holds Acme's name and stands in Acme's group.
        {"a key repeated with another name",
         item("Acmesuppliername", "Acme") + item("AcmeSquare 8albumname", "Square 8") + item("AcmeSquare 8dpi", "300")
             + item("AcmeAcme 10albumname", "Acme 10") + item("AcmeAcme 10dpi", "254")
             + item("Acmesuppliername", "Pro") + item("ProSquare 8albumname", "Square 8")
             + item("ProAcme 10albumname", "Acme 10"),
         "Pro", {"Square 8", "Acme 10"}, {"Acme 10", "Square 8"}, item("ProSquare 8albumname", "Square 8")},
        {"a key repeated with its own name",
         item("Acmesuppliername", "Acme") + item("AcmeWide 10albumname", "Wide 10") + item("Acmesuppliername", "ACME")
             + item("AcmeSquare 8albumname", "Square 8"),
         "ACME", {"Wide 10", "Square 8"}, {"Wide 10", "Square 8"}, item("AcmeSquare 8albumname", "Square 8")},
        // "Acmesuppliername 2suppliername" sorts first and is taken for
        // Acme's group (the text before its first "suppliername"); Acme's
        // repeated size counts from Acme's own name record all the same.
        {"a size repeated, after a name key that begins alike",
         item("Acmesuppliername", "Acme") + item("AcmeSquare 8albumname", "Square 8")
             + item("AcmeAcme 10albumname", "Acme 10") + item("Acmesuppliername 2suppliername", "Acmesuppliername 2")
             + item("AcmeSquare 8albumname", "Square 8"),
         "Acme", {"Square 8", "Acme 10"}, {"Square 8", "Acme 10"}, item("Acmesuppliername", "Acme")},
        {"three suppliers and a record of none",
         item("Asuppliername", "A") + item("Left over", "1") + item("Bsuppliername", "B") + item("Csuppliername", "C"),
         "A", {}, {}, item("Left over", "1")},
    };
    const auto sortedRecords = [](const SupplierPreferences& s) {
        QStringList lines = s.getAllValues().split('\n');
        lines.sort();
        return lines;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(path(), c.file);
        SupplierPreferences store(path());
        EXPECT_EQ(store.getSavedSupplierAlbums(c.listedUnder), c.sizes);
        const QStringList before = sortedRecords(store);
        store.save();
        const QByteArray saved = readAll(path());
        SupplierPreferences again(path());
        EXPECT_EQ(sortedRecords(again), before);
        QStringList keys = again.preferenceItemNamesList();
        EXPECT_EQ(keys.removeDuplicates(), 0) << "each record once";
        EXPECT_EQ(again.getSavedSupplierAlbums(c.listedUnder), c.sizesOnceSaved);
        EXPECT_TRUE(saved.endsWith(c.lastRecord + "<PreferenceItem>This is the End\n")) << saved.toStdString();
        again.save();
        EXPECT_EQ(readAll(path()).toStdString(), saved.toStdString());
    }
}

// A pipe or a folder in the file's place is refused at once (a pipe would
// hold the program for ever), and a save never writes over what could not
// be read.
TEST_F(SupplierStoreTest, UnreadableFileIsRefusedAndNeverWrittenOver)
{
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "folder");
        QFile::remove(path());
        QDir(path()).removeRecursively();
        std::optional<PipeInPlace> fifo;
        if (pipe) {
            fifo.emplace(path());
            ASSERT_TRUE(fifo->ok());
        } else {
            ASSERT_TRUE(QDir().mkpath(path()));
        }
        SupplierPreferences store(path());
        EXPECT_FALSE(store.prefrencesisblank());
        EXPECT_TRUE(store.getSavedSupplierNames().isEmpty());
        store.setValue("Acmesuppliername", "Acme");
        ScriptedAnswers answers;
        replaced.reset();
        store.save();
        EXPECT_EQ(answers.askedTexts(), QStringList{"The supplier catalogue could not be saved to " + path()
                                                    + ": the file could not be read (it is not a regular file), so "
                                                      "Folvane does not write over it."});
        EXPECT_FALSE(replaced);
        EXPECT_FALSE(QFileInfo(path()).isFile());
        EXPECT_TRUE(QFileInfo::exists(path()));
        EXPECT_EQ(store.getSavedSupplierNames(), QStringList{"Acme"}) << "kept in memory";
    }
}

TEST_F(SupplierStoreTest, TemporaryFileOfAnInterruptedSaveGoesAtTheNextStart)
{
    TempHome home;
    SupplierPreferences first;
    first.setValue("MajorVersion", 3);
    first.save();
    const QString folder = QFileInfo(first.preferencesFile()).absolutePath();
    const QString left = folder + "/" + StoreFileWrite::temporaryPrefix("suppliers.txt") + "T3mp00";
    const QString backup = first.preferencesFile() + ".backup";
    for (const QString& path : {left, backup}) {
        writeAll(path, "<PreferenceItem>MajorVersion<Prefer");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    }
    const SupplierPreferences store;
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(backup)) << "a copy the user made stays";
    EXPECT_EQ(store.MajorVersion, 3);
}

TEST_F(SupplierStoreTest, ReadsHandEditedFilesLeniently)
{
    writeAll(path(), "junk before<PreferenceItem>MajorVersion<PreferenceValue> 4 \r\n"
                     "<PreferenceItem>ACMEsuppliername<PreferenceValue>ACME\r"
                     "<PreferenceItem>ACMEAalbumname<PreferenceValue>A<PreferenceValue>dropped\n"
                     "<PreferenceItem>acmeAalbumname<PreferenceValue>A\n" // repeated, other case
                     "<PreferenceItem>ACMEAwidth<PreferenceValue>12.5 px\n"
                     "<PreferenceItem>no value marker\n"
                     "<PreferenceItem>This is the End\n");
    SupplierPreferences store(path());
    EXPECT_EQ(store.MajorVersion, 4);
    EXPECT_EQ(store.MinorVersion, 0);
    EXPECT_EQ(store.getValue("acmeaALBUMNAME").toString(), "A");
    EXPECT_EQ(store.getSavedSupplierAlbums("acme"), (QStringList{"A"})) << "a repeated key counts once";
    const auto acme = store.getSupplier("Acme");
    ASSERT_EQ(acme->AlbumSizes.size(), 1);
    EXPECT_EQ(acme->AlbumSizes[0]->Width, 12.5);
    EXPECT_NE(acme->AlbumSizes[0], store.getSupplier("Acme")->AlbumSizes[0]) << "every call builds new records";
    EXPECT_TRUE(store.getAllValues().startsWith("MajorVersion = 4\n"));
}

TEST_F(SupplierStoreTest, DeletingASupplierRemovesItsKeysOnly)
{
    SupplierPreferences store(path());
    Supplier a;
    a.Name = "Alpha";
    auto s = size("S", 1, 2, 3, 4);
    s->safeGuidesOn = "No";
    a.AlbumSizes << s;
    Supplier b;
    b.Name = "Beta";
    b.AlbumSizes << size("S", 5, 6, 7, 8);
    store.setValueSupplier(a);
    store.setValueSupplier(b);
    store.DeleteValueSupplier(*store.getSupplier("alpha"));
    EXPECT_EQ(store.getSavedSupplierNames(), QStringList{"Beta"});
    EXPECT_TRUE(store.getSupplier("Alpha")->Name.isEmpty());
    for (const QString& key : store.preferenceItemNamesList())
        EXPECT_FALSE(key.startsWith("Alpha")) << key.toStdString();
    EXPECT_EQ(store.getSupplier("Beta")->AlbumSizes.at(0)->Height, 6);
    store.DeleteValueSupplier(Supplier{}); // nothing stored under it: no change
    EXPECT_EQ(store.getSavedSupplierNames(), QStringList{"Beta"});

    // The sizes listed follow every change made after they were first asked for.
    Supplier more;
    more.Name = "Beta";
    more.AlbumSizes << size("T", 9, 9, 0, 300);
    store.setValueSupplier(more);
    EXPECT_EQ(store.getSavedSupplierAlbums("beta"), (QStringList{"S", "T"}));
    store.setValue("BetaTalbumname", "Renamed");
    EXPECT_EQ(store.getSavedSupplierAlbums("Beta"), QStringList{"S"});
    store.DeleteValue("BetaSalbumname");
    EXPECT_TRUE(store.getSavedSupplierAlbums("Beta").isEmpty());
}

TEST_F(SupplierStoreTest, LeatherCraftsmenEntry)
{
    SupplierPreferences store(path());
    store.setValue("MajorVersion", 2);
    const QByteArray before = readAll(path());
    store.addLC();
    EXPECT_EQ(store.preferenceItemNamesList().size(), 1 + 701);
    EXPECT_EQ(store.MajorVersion, 0) << "the version is left as it was";
    EXPECT_EQ(readAll(path()), before) << "memory only";
    const auto lc = store.getSupplier("Leather Craftsmen");
    ASSERT_EQ(lc->AlbumSizes.size(), 100);
    const auto& first = *lc->AlbumSizes.first();
    EXPECT_EQ(first.Name, "3500 Flush Series 2.5x3.5 Vertical");
    EXPECT_EQ(first.Width, 750);
    EXPECT_EQ(first.Height, 1050);
    EXPECT_EQ(first.Trim, 6.35);
    EXPECT_EQ(first.DPI, 300);
    EXPECT_EQ(lc->AlbumSizes[56]->Name, "3500 Flush Series 18x12 Horizontal");
    EXPECT_EQ(lc->AlbumSizes[57]->Name, "300 Hingeless Flush Series 2.5x3.5 Vertical");
    EXPECT_EQ(lc->AlbumSizes[14]->Name, "3500 Flush Series 6x4 Horizontal");
    EXPECT_EQ(lc->AlbumSizes[64]->Name, "300 Hingeless Flush Series 5x5 Square");
    const auto& last = *lc->AlbumSizes.last();
    EXPECT_EQ(last.Name, "300 Hingeless Flush Series 15x10 Horizontal");
    EXPECT_EQ(last.Width, 4500);
    EXPECT_EQ(last.Height, 3000);
    EXPECT_TRUE(last.ColorProfile.isEmpty());
    EXPECT_EQ(last.maxSpreadCount, 0);
    EXPECT_EQ(store.getValue("Leather Craftsmen300 Hingeless Flush Series 15x10 HorizontalminSpreadCount"), "0");

    // A second call adds nothing and changes nothing.
    const QString all = store.getAllValues();
    store.addLC();
    EXPECT_EQ(store.getAllValues(), all);
}

TEST(SupplierRecordTest, LookupsIgnoreCaseAndTakeTheFirstMatch)
{
    Supplier empty;
    EXPECT_TRUE(empty.Name.isEmpty());
    EXPECT_EQ(empty.getSupplierAlbum("x"), nullptr);

    Supplier s;
    s.AlbumSizes << size("Album 10x10", 0, 0, 0, 0) << size("ALBUM 10X10", 0, 0, 0, 0) << size("", 0, 0, 0, 0);
    EXPECT_EQ(s.getSupplierAlbum("album 10x10"), s.AlbumSizes[0]);
    EXPECT_EQ(s.getSupplierAlbum("ALBUM 10X10"), s.AlbumSizes[0]);
    EXPECT_EQ(s.getSupplierAlbum(""), s.AlbumSizes[2]);
    EXPECT_EQ(s.getSupplierAlbum("Album 10"), nullptr) << "a prefix is no match";

    SupplierAlbum a;
    EXPECT_TRUE(a.hasRequirements());
    EXPECT_EQ(a.getRequirement("safeGuidesOn"), QVariant(QString()));
    EXPECT_EQ(a.getRequirement("minSpreadCount"), QVariant(qint64(0)));
    a.ColorProfile = "sRGB";
    a.zeelasFormat = "pdf";
    a.Width = 100;
    EXPECT_EQ(a.getRequirement("colorProfile").toString(), "sRGB");
    EXPECT_EQ(a.getRequirement("ZEELASFORMAT").toString(), "pdf");
    EXPECT_FALSE(a.getRequirement("Width").isValid());
    EXPECT_FALSE(a.getRequirement("").isValid());
}

} // namespace

namespace {
TEST_F(SupplierStoreTest, ANameIsLookedForInKeysAndValuesNotInTheMarkers)
{
    // "Item" and "Value" stand in every line's markers, in no record.
    SupplierPreferences store(path());
    for (const char* name : {"Item", "Value", "Acme"}) {
        Supplier s;
        s.Name = name;
        s.AlbumSizes << size("S", 1, 1, 0, 300);
        store.setValueSupplier(s);
    }
    store.save();
    const QList<QByteArray> lines = readAll(path()).split('\n');
    EXPECT_EQ(lines.size(), 3 * 8 + 1 + 1) << "each record once";
}
} // namespace

namespace {

// Each line of a saved file, the end line aside, by its key.
QStringList savedKeys(const QByteArray& file)
{
    QStringList keys;
    for (const QByteArray& line : file.split('\n')) {
        const qsizetype at = line.indexOf("<PreferenceValue>");
        if (line.startsWith("<PreferenceItem>") && at > 0)
            keys << QString::fromUtf8(line.mid(16, at - 16)).toLower();
    }
    return keys;
}

// Suppliers whose names begin one another's: every record is written once,
// after its own supplier ("AcmeLandscape 12x8…" after Acme only, though it
// holds "AcmeL"), and each supplier lists its sizes, each once, in the
// order read, however often the file is saved and read back.
TEST_F(SupplierStoreTest, ASaveWritesEachRecordOnceUnderItsOwnSupplierAndKeepsTheOrderOfSizes)
{
    const QByteArray file = "<PreferenceItem>Acmesuppliername<PreferenceValue>Acme\n"
                            "<PreferenceItem>AcmeSquare 10albumname<PreferenceValue>Square 10\n"
                            "<PreferenceItem>AcmeLandscape 12x8width<PreferenceValue>3600\n"
                            "<PreferenceItem>AcmeLandscape 12x8albumname<PreferenceValue>Landscape 12x8\n"
                            "<PreferenceItem>AcmeLsuppliername<PreferenceValue>AcmeL\n"
                            "<PreferenceItem>AcmeLarge 1albumname<PreferenceValue>arge 1\n"
                            "<PreferenceItem>AcmeLarge 1dpi<PreferenceValue>300\n"
                            "<PreferenceItem>AcmeLAx2albumname<PreferenceValue>Ax2\n"
                            "<PreferenceItem>AcmeLAx2dpi<PreferenceValue>254\n";
    writeAll(path(), file);
    SupplierPreferences store(path());
    const QStringList acme = store.getSavedSupplierAlbums("Acme");
    const QStringList acmeL = store.getSavedSupplierAlbums("AcmeL");
    EXPECT_EQ(acme, (QStringList{"Square 10", "Landscape 12x8"}));
    EXPECT_EQ(acmeL, (QStringList{"arge 1", "Ax2"}));
    QByteArray firstSave;
    for (int save = 0; save < 3; ++save) {
        SCOPED_TRACE(save);
        SupplierPreferences current(path());
        current.save();
        const QByteArray saved = readAll(path());
        const QStringList keys = savedKeys(saved);
        EXPECT_EQ(keys.size(), 9) << saved.toStdString();
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 9);
        EXPECT_EQ(saved.size(), file.size() + QByteArray("<PreferenceItem>This is the End\n").size())
            << "the records read, and the end line";
        // "AcmeL…" sorts before "Acmes…": AcmeL's group comes first.
        EXPECT_GT(keys.indexOf("acmelandscape 12x8width"), keys.indexOf("acmesuppliername"));
        EXPECT_GT(keys.indexOf("acmelarge 1dpi"), keys.indexOf("acmelsuppliername"));
        EXPECT_LT(keys.indexOf("acmelarge 1dpi"), keys.indexOf("acmesuppliername"));
        if (save == 0)
            firstSave = saved;
        EXPECT_EQ(saved, firstSave) << "a file the store wrote is written again the same";
        SupplierPreferences again(path());
        EXPECT_EQ(again.getSavedSupplierAlbums("Acme"), acme);
        EXPECT_EQ(again.getSavedSupplierAlbums("AcmeL"), acmeL);
        EXPECT_EQ(again.getSupplier("Acme")->getSupplierAlbum("Landscape 12x8")->Width, 3600);
        EXPECT_EQ(again.getSupplier("AcmeL")->getSupplierAlbum("arge 1")->DPI, 300);
    }
}

// A catalogue that is not UTF-8 would come back from the next save with
// its bytes replaced: it goes aside with a message, and the store starts
// a new, blank catalogue (which the application fills with the built-in
// one).
TEST_F(SupplierStoreTest, ACatalogueThatIsNotUtf8IsSetAsideBeforeAnyWrite)
{
    TempHome home;
    const QString folder = home.makeFolvaneConfigDir();
    const QByteArray latin1 = "<PreferenceItem>Caf\xE9suppliername<PreferenceValue>Caf\xE9\n"
                              "<PreferenceItem>This is the End\n";
    writeAll(folder + "/suppliers.txt", latin1);
    ScriptedAnswers answers;
    SupplierPreferences store;
    EXPECT_TRUE(store.prefrencesisblank());
    EXPECT_TRUE(store.getSavedSupplierNames().isEmpty());
    EXPECT_EQ(store.MajorVersion, 0) << "read as the new, empty file";
    const QString aside = folder + "/suppliers-unreadable.txt";
    EXPECT_EQ(readAll(aside), latin1);
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"The supplier catalogue " + folder + "/suppliers.txt could not be read (it is not UTF-8 "
                          "text). It was kept as " + aside + " and Folvane starts a new catalogue."});
    store.setValue("Newsuppliername", "New");
    store.save();
    EXPECT_EQ(readAll(aside), latin1) << "the set-aside file is never written";
    EXPECT_TRUE(readAll(folder + "/suppliers.txt").contains("Newsuppliername"));
}

} // namespace
