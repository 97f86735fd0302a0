// The record of the work files a process makes, and what a later start
// removes by it: only what a process that ended recorded, only while each
// file is still the one it made; no name and no age makes a file go.
#include "app/WorkFiles.h"

#include "app/ContentDigest.h"
#include "support/FatCard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

WorkFiles::Stamp stampOfFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const std::optional<WorkFiles::Stamp> stamp = WorkFiles::stampOf(fd);
    ::close(fd);
    return stamp.value_or(WorkFiles::Stamp{});
}

QByteArray digestOfFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const QByteArray digest = ContentDigest::ofDescriptor(fd);
    ::close(fd);
    return digest;
}

// The file's bytes changed, its size and last write kept (as an editor that
// keeps times does).
void changeKeepingStamp(const QString& path, const QByteArray& bytes)
{
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    ASSERT_EQ(qint64(bytes.size()), qint64(before.st_size));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(WorkFiles, WhatAKilledProcessMadeGoesAtTheNextStartAndNothingElse)
{
    QTemporaryDir dir;
    const QString records = dir.filePath("config/Folvane/work");
    const QString desktop = dir.filePath("Desktop");
    const QString shoot = desktop + "/Wedding Zeeled!";

    // A person's files whose names look like the program's work files, in a
    // zeel folder and in folders the person named like one.
    const QStringList persons{
        shoot + "/Wedding 01pdf#Zeel#.jpg.backup",
        shoot + "/holiday PDF#ZEEL#.PDF",
        shoot + "/Copy of Wedding pdf#Zeel#.pdf",
        shoot + "/Wedding 02pdf#Zeel#.jpg",
        shoot + "/Weddingpdf#Zeel#.pdf",
        shoot + "/.Wedding 03.jpg.folvane-save-Ab12Cd",
        desktop + "/my scans zeeled!/scan 01pdf#Zeel#.jpg",
        desktop + "/Tax Zeeled!/Taxpdf#Zeel#.pdf",
        desktop + "/Tax Zeeled!/.return.pdf.folvane-save-Qx81Lm",
    };
    for (const QString& file : persons)
        write(file, "a person's");

    // A process records its work, and is killed.
    ASSERT_TRUE(WorkFiles::open(records));
    const QString record = WorkFiles::recordFile();
    ASSERT_TRUE(QFileInfo(record).isFile());
    const QString temporary = shoot + "/.Wedding 01.jpg.folvane-save-Kx81Lm";
    WorkFiles::made(temporary);
    write(temporary, "half a print");
    const QString page = shoot + "/Wedding 04pdf#Zeel#.jpg";
    write(page, "a page");
    WorkFiles::made(page, stampOfFile(page), digestOfFile(page));
    // Made by the process, then replaced by someone else under its name.
    const QString replaced = shoot + "/Wedding 05pdf#Zeel#.jpg";
    write(replaced, "a page");
    WorkFiles::made(replaced, stampOfFile(replaced), digestOfFile(replaced));
    ASSERT_TRUE(QFile::remove(replaced));
    write(replaced, "someone else's page");
    // Made by the process, then edited in place to the same length, its
    // last write kept: another file now, whatever its size and time say.
    const QString edited = shoot + "/Wedding 08pdf#Zeel#.jpg";
    write(edited, "a page");
    WorkFiles::made(edited, stampOfFile(edited), digestOfFile(edited));
    changeKeepingStamp(edited, "a Page");
    // Known by its size and time alone (as an earlier version recorded it).
    const QString undigested = shoot + "/Wedding 09pdf#Zeel#.jpg";
    write(undigested, "a page");
    WorkFiles::made(undigested, stampOfFile(undigested));
    // Recorded, and a link came in its place.
    const QString linked = shoot + "/.Wedding 06.jpg.folvane-save-Zz00Yy";
    WorkFiles::made(linked);
    ASSERT_TRUE(QFile::link(persons.first(), linked));
    // On a card that is not there now.
    const QString away = dir.filePath("Card/Trip Zeeled!/.Trip 01.jpg.folvane-save-Qq11Ww");
    WorkFiles::made(away);
    // Made and removed again: struck off.
    const QString struck = shoot + "/Wedding 07pdf#Zeel#.jpg";
    write(struck, "a page");
    WorkFiles::made(struck, stampOfFile(struck));
    EXPECT_TRUE(WorkFiles::remove(struck));
    EXPECT_FALSE(QFileInfo::exists(struck));
    EXPECT_EQ(WorkFiles::outstanding(), QStringList({temporary, page, replaced, edited, undigested, linked, away}));
    WorkFiles::abandon();

    EXPECT_EQ(WorkFiles::clearEnded(records), 2);
    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_FALSE(QFileInfo::exists(page));
    for (const QString& file : persons)
        EXPECT_EQ(bytesOf(file), "a person's") << file.toStdString();
    EXPECT_EQ(bytesOf(replaced), "someone else's page");
    EXPECT_EQ(bytesOf(edited), "a Page");
    EXPECT_EQ(bytesOf(undigested), "a page");
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    // The card's entry waits for the card.
    ASSERT_TRUE(QFileInfo(record).isFile());
    EXPECT_EQ(WorkFiles::clearEnded(records), 0);
    write(away, "half a print");
    EXPECT_EQ(WorkFiles::clearEnded(records), 1);
    EXPECT_FALSE(QFileInfo::exists(away));
    EXPECT_FALSE(QFileInfo::exists(record));
    EXPECT_TRUE(QDir(records).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST(WorkFiles, TheRecordOfAProcessThatStillRunsIsLeftAlone)
{
    QTemporaryDir dir;
    const QString records = dir.filePath("work");
    const QString folder = dir.filePath("Trip Zeeled!");

    // Another process's record, held locked as a running process holds it.
    ASSERT_TRUE(WorkFiles::open(records));
    const QString other = WorkFiles::recordFile();
    const QString theirs = folder + "/.Trip 02.jpg.folvane-save-Cd34Ef";
    WorkFiles::made(theirs);
    write(theirs, "being written");
    WorkFiles::abandon();
    const int held = ::open(QFile::encodeName(other).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    // This process's own.
    ASSERT_TRUE(WorkFiles::open(records));
    const QString own = WorkFiles::recordFile();
    const QString mine = folder + "/.Trip 01.jpg.folvane-save-Ab12Cd";
    WorkFiles::made(mine);
    write(mine, "being written");

    EXPECT_EQ(WorkFiles::clearEnded(records), 0);
    EXPECT_TRUE(QFileInfo::exists(theirs));
    EXPECT_TRUE(QFileInfo::exists(mine));
    ::close(held); // that process ends
    EXPECT_EQ(WorkFiles::clearEnded(records), 1);
    EXPECT_FALSE(QFileInfo::exists(theirs));
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo::exists(mine));

    // A process that ends well takes its record with it once nothing of its
    // work is left.
    EXPECT_TRUE(WorkFiles::remove(mine));
    EXPECT_FALSE(QFileInfo::exists(mine));
    EXPECT_TRUE(WorkFiles::outstanding().isEmpty());
    WorkFiles::close();
    EXPECT_FALSE(QFileInfo::exists(own));
}

// A record names one file whole: a NUL, written as "%00" or as it is, does
// not make it name the file of its first part, and a link that came in
// place of the folder a file was made in is not followed to the file of
// that name behind it, and no ".." leads out of a folder.
TEST(WorkFiles, ARecordNamesOnlyTheFileMadeNeverItsPrefixNorAFileBehindALink)
{
    QTemporaryDir dir;
    const QString records = dir.filePath("work");
    const QString person = dir.filePath("Shoot/photo.jpg");
    write(person, "a person's");
    const QString behind = dir.filePath("Elsewhere/.print.jpg.folvane-save-Ab12Cd");
    write(behind, "a person's");

    ASSERT_TRUE(WorkFiles::open(records));
    const QString record = WorkFiles::recordFile();
    const QString out = dir.filePath("Shoot/Out");
    ASSERT_TRUE(QDir().mkpath(out));
    WorkFiles::made(out + "/.print.jpg.folvane-save-Ab12Cd");
    WorkFiles::abandon();
    ASSERT_TRUE(QDir(out).removeRecursively());
    ASSERT_TRUE(QFile::link(dir.filePath("Elsewhere"), out));
    {
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::Append));
        const QByteArray cut = QFile::encodeName(person) + '\0' + ".folvane-save-Qx81Lm";
        file.write("+ " + cut.toPercentEncoding() + "\n");
        file.write("+ " + cut + "\n");
        ASSERT_TRUE(QDir().mkpath(dir.filePath("Shoot/Sub")));
        file.write("+ " + QFile::encodeName(dir.filePath("Shoot/Sub/../photo.jpg")).toPercentEncoding() + "\n");
    }

    EXPECT_EQ(WorkFiles::clearEnded(records), 0);
    EXPECT_EQ(bytesOf(person), "a person's");
    EXPECT_EQ(bytesOf(behind), "a person's");
    EXPECT_FALSE(QFileInfo::exists(record)) << "nothing of it is left to remove";
}

// A folder the process made goes as its work files do, after them, and only
// while it is still the folder made and empty: what anyone put in it keeps
// it, as does a folder made anew in its place or a link put there.
TEST(WorkFiles, AFolderMadeGoesAfterItsWorkFilesOnlyWhileEmpty)
{
    QTemporaryDir dir;
    const QString records = dir.filePath("work");
    const QString desktop = dir.filePath("Desktop");
    ASSERT_TRUE(QDir().mkpath(desktop));
    const auto made = [](const QString& folder) {
        EXPECT_TRUE(QDir().mkdir(folder));
        WorkFiles::madeFolder(folder);
    };

    // While the process runs: an empty folder goes, one that holds a file
    // stays and is struck off.
    made(desktop + "/Trip Zeeled!");
    EXPECT_TRUE(WorkFiles::remove(desktop + "/Trip Zeeled!"));
    EXPECT_FALSE(QFileInfo::exists(desktop + "/Trip Zeeled!"));
    made(desktop + "/Walk Zeeled!");
    write(desktop + "/Walk Zeeled!/Walk 01.jpg", "a print");
    EXPECT_FALSE(WorkFiles::remove(desktop + "/Walk Zeeled!"));
    EXPECT_EQ(bytesOf(desktop + "/Walk Zeeled!/Walk 01.jpg"), "a print");
    EXPECT_TRUE(WorkFiles::outstanding().isEmpty());
    // Not recorded: never removed.
    ASSERT_TRUE(QDir().mkdir(desktop + "/Own Zeeled!"));
    EXPECT_FALSE(WorkFiles::remove(desktop + "/Own Zeeled!"));
    EXPECT_TRUE(QFileInfo(desktop + "/Own Zeeled!").isDir());

    // A process makes folders, one inside another, and work files in them,
    // and is killed.
    ASSERT_TRUE(WorkFiles::open(records));
    const QString output = dir.filePath("Output");
    const QString wedding = output + "/Wedding Zeeled!";
    made(output);
    made(wedding);
    const QString temporary = wedding + "/.Wedding 01.jpg.folvane-save-Kx81Lm";
    WorkFiles::made(temporary);
    write(temporary, "half a print");
    // Made, and a person's file put in since.
    const QString kept = desktop + "/Kept Zeeled!";
    made(kept);
    write(kept + "/notes.txt", "a person's");
    // Made, moved away by the person, and another folder made in its place.
    const QString moved = desktop + "/Moved Zeeled!";
    made(moved);
    ASSERT_TRUE(QDir().rename(moved, desktop + "/Moved away"));
    ASSERT_TRUE(QDir().mkdir(moved));
    // Made, and a link to a folder put in its place.
    const QString linked = desktop + "/Linked Zeeled!";
    made(linked);
    ASSERT_TRUE(QDir().rmdir(linked));
    ASSERT_TRUE(QFile::link(desktop + "/Own Zeeled!", linked));
    WorkFiles::abandon();

    EXPECT_EQ(WorkFiles::clearEnded(records), 3);
    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_FALSE(QFileInfo::exists(wedding));
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_EQ(bytesOf(kept + "/notes.txt"), "a person's");
    EXPECT_TRUE(QFileInfo(moved).isDir());
    EXPECT_TRUE(QFileInfo(desktop + "/Moved away").isDir());
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    EXPECT_TRUE(QFileInfo(desktop + "/Own Zeeled!").isDir());
    EXPECT_TRUE(QDir(records).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// The records kept on a disk that keeps no owners (a FAT card through FUSE):
// whoever can write the card could have written one, so a record there of
// a process that ended removes nothing it names.
TEST(WorkFiles, ARecordOnADiskThatKeepsNoOwnersRemovesNothing)
{
    if (const QString why = FatCard::whyNot(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(FatCard::missingTool(), QString()) << "run scripts/install-deps";
    QTemporaryDir dir;
    FatCard card(dir.filePath("sd"));
    ASSERT_TRUE(card.made());
    ASSERT_TRUE(card.mount());
    const QString records = card.path() + "/Folvane/work";
    const QString page = dir.filePath("Desktop/Wedding Zeeled!/Wedding 04pdf#Zeel#.jpg");
    write(page, "a page");
    ASSERT_TRUE(WorkFiles::open(records));
    WorkFiles::made(page, stampOfFile(page), digestOfFile(page));
    WorkFiles::abandon();

    EXPECT_EQ(WorkFiles::clearEnded(records), 0);
    EXPECT_EQ(bytesOf(page), "a page");
}
