#pragma once
// Export Used Images run as the strip's menu runs it, on an album saved in
// the test folder, with the folder's opening caught.
#include "support/Patience.h"
#include "StripFixture.h"

#include "editor/strip/UsedImagesExportRun.h"
#include "editor/strip/UsedImagesRecord.h"
#include "support/EarlierVersionFile.h"
#include "widgets/controls/DesktopOpen.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

class UsedImagesExportTest : public StripFixture {
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        DesktopOpen::setOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        prefs->setValue("useSameFolder", "true");
        album->Name = QStringLiteral("Anna/Tom: Wedding");
        album->vqp = dir.filePath("album.Folvane");
        // As an album whose file carries its identity (one without is known
        // by its file; the tests of that say so).
        album->identityFromFile(QStringLiteral("5d0c1e1a-7b9e-4c57-9d8e-0a6b3f2c4e11"));
        exportFolder = dir.filePath("Anna-Tom- Wedding Used Images");
    }
    void TearDown() override
    {
        UsedImagesExportRun::setBeforeEachFile({});
        if (panel)
            panel->stopExportingUsedImages();
        DesktopOpen::setOpener({});
        StripFixture::TearDown();
    }
    // Export Used Images as the strip's menu runs it, until its report.
    void exportUsed()
    {
        const qsizetype told = answers.asked().size();
        panel->ActionExportUsed();
        // The message comes once the folder has been handed to the desktop,
        // beside the window; a question about earlier copies may come first.
        const auto ended = [&] {
            for (qsizetype i = told; i < answers.asked().size(); ++i)
                if (answers.asked()[i].kind == Question::Kind::Notice)
                    return true;
            return false;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->exportingUsedImages() && ended(); }, Patience::kMs))
            << "every export ends in one message";
    }
    QStringList exported() const { return QDir(exportFolder).entryList(QDir::Files, QDir::Name); }
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The album's file as an earlier version of Folvane saved it: no
    // identity, the rest as it is.
    static void asAnEarlierVersionSavedIt(const QString& file) { ASSERT_TRUE(EarlierVersionFile::rewrite(file)); }
    QString done() const { return QStringLiteral("All Done. Exported to ") + exportFolder; }
    // What a run that left images out says: never "All Done".
    QString exportedOf(int done, int total) const
    {
        if (done == 0)
            return "No image was exported to " + exportFolder + ".";
        return QStringLiteral("%1 of the %2 images %3 exported to ")
                   .arg(done)
                   .arg(total)
                   .arg(done == 1 ? "was" : "were")
               + exportFolder + ".";
    }

    // What the record holds for the export folder.
    QList<UsedImagesRecord::Made> recorded() const
    {
        return UsedImagesRecord::madeIn(UsedImagesRecord::recordFile(), UsedImagesRecord::folderKey(exportFolder));
    }
    QStringList recordedNames() const
    {
        QStringList names;
        for (const UsedImagesRecord::Made& made : recorded())
            names << made.name;
        names.sort();
        return names;
    }
    static QByteArray sha256Of(const QString& path)
    {
        return QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256).toHex();
    }
    // Other bytes of the same number over the file's own, its last change
    // then put back exactly as it was: what a metadata editor that keeps the
    // time (exiftool -P) or a copy that keeps it (cp -p) leaves.
    static void editKeepingTime(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        struct stat before {};
        ASSERT_EQ(::stat(name.constData(), &before), 0);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        ASSERT_GT(bytes.size(), 40);
        for (qsizetype i = 20; i < 40; ++i)
            bytes[i] = char(bytes[i] ^ 0x5a);
        ASSERT_TRUE(f.seek(0));
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
        struct stat after {};
        ASSERT_EQ(::stat(name.constData(), &after), 0);
        ASSERT_EQ(after.st_size, before.st_size);
        ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }

    // The album as the window opens it from its file: read, its file known.
    void reopen(const QString& file)
    {
        album = std::make_unique<FolvaneProject>(file, true);
        ASSERT_TRUE(album->lastReadError.isEmpty()) << album->lastReadError.toStdString();
    }
    // The record's entries for the export folder stamped with their files as
    // they stand now: what a check that failed for a reason that passed (a
    // disk's fault) leaves of the files it could not read.
    void restampRecorded() const
    {
        QList<UsedImagesRecord::Made> made = recorded();
        for (UsedImagesRecord::Made& one : made) {
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(exportFolder + "/" + one.name).constData(), &st), 0);
            one.file = HeldFolder::Stamp::of(st);
        }
        ASSERT_TRUE(UsedImagesRecord::setMadeIn(UsedImagesRecord::recordFile(),
                                                UsedImagesRecord::folderKey(exportFolder), made));
    }

    QList<QUrl> opened;
    // Every album's images exported into "exports" beside the albums, not
    // beside the album's file; exportFolder that of an album "Wedding".
    void exportIntoOneFolder()
    {
        prefs->setValue("useSameFolder", "false");
        QDir().mkpath(dir.filePath("exports"));
        prefs->setValue("defaultFolder", dir.filePath("exports"));
        exportFolder = prefs->getUsedImagesFolder(QStringLiteral("Wedding"));
    }

    QString exportFolder;
};
