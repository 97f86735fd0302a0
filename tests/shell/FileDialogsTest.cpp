// The program's file dialogs, answered as a photographer answers them: the
// OK writes nothing to the disk (a dialog made for each question wrote Qt's
// record of its state, "QtProject.conf", as it went, and the window waited
// for that write), and each question gets the dialog set up as asked, with
// nothing left of the question before.
#include "shell/AnswerPresenter.h"
#include "support/TempHome.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The files under `folder`, with their sizes and times.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files << it.filePath() + " " + QString::number(it.fileInfo().size()) + " "
                     + QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    files.sort();
    return files;
}

// Once the program's file dialog shows: what it showed, then `answer`.
class InTheDialog {
public:
    explicit InTheDialog(std::function<void(QFileDialog&)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            m_timer.stop();
            title = dialog->windowTitle();
            folder = dialog->directory().absolutePath();
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                typed = name->text();
            m_answer(*dialog);
        });
        m_timer.start(10);
    }
    QString title, folder, typed;

private:
    std::function<void(QFileDialog&)> m_answer;
    QTimer m_timer;
};

void type(QFileDialog& dialog, const QString& name)
{
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(field);
    field->setText(name);
    static_cast<QDialog&>(dialog).accept();
}

} // namespace

TEST(FileDialogs, AnsweringThemWritesNothingAndEachIsSetUpAsAsked)
{
    TempHome home;
    const QString shoot = home.path() + "/Shoot";
    const QString albums = home.path() + "/Albums";
    QDir().mkpath(shoot);
    QDir().mkpath(albums);
    for (const QString& file : {shoot + "/a.jpg", shoot + "/b.jpg", albums + "/Jones.Folvane"}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("x");
    }
    const QStringList before = filesUnder(home.path());

    // Relink: a missing photo's folder and name given.
    Question relink;
    relink.kind = Question::Kind::OpenFile;
    relink.text = "locate a.jpg";
    relink.initialPath = shoot + "/gone.jpg";
    relink.filter = "Images (*.jpg)";
    {
        InTheDialog photographer([](QFileDialog& dialog) { type(dialog, "a.jpg"); });
        const Answer a = AnswerPresenter::present(relink);
        EXPECT_TRUE(a.accepted);
        EXPECT_EQ(a.path, shoot + "/a.jpg");
        EXPECT_EQ(photographer.title, "locate a.jpg");
        EXPECT_EQ(photographer.folder, shoot);
        EXPECT_EQ(photographer.typed, "gone.jpg");
    }
    // Several photos, and a second relink: nothing of the question before.
    Question import;
    import.kind = Question::Kind::OpenFiles;
    import.title = "Select images to import";
    import.text = "Grab some files";
    import.initialPath = shoot;
    import.filter = "Images (*.jpg)";
    {
        InTheDialog photographer([](QFileDialog& dialog) { type(dialog, "\"a.jpg\" \"b.jpg\""); });
        const Answer a = AnswerPresenter::present(import);
        EXPECT_EQ(a.paths, (QStringList{shoot + "/a.jpg", shoot + "/b.jpg"}));
        EXPECT_EQ(photographer.title, "Select images to import");
        EXPECT_EQ(photographer.typed, "");
    }
    relink.text = "locate b.jpg";
    relink.initialPath = albums;
    {
        InTheDialog photographer([](QFileDialog& dialog) { static_cast<QDialog&>(dialog).reject(); });
        const Answer a = AnswerPresenter::present(relink);
        EXPECT_FALSE(a.accepted);
        EXPECT_TRUE(a.path.isEmpty());
        EXPECT_EQ(photographer.title, "locate b.jpg");
        EXPECT_EQ(photographer.folder, albums);
        EXPECT_EQ(photographer.typed, "") << "the name typed for the question before stayed";
    }
    // A save: the type's extension added to the name typed.
    Question save;
    save.kind = Question::Kind::SaveFile;
    save.title = "Save project as...";
    save.initialPath = albums + "/Jones_copy.Folvane";
    save.filter = "Folvane (*.Folvane)";
    save.extensions = {".Folvane"};
    {
        InTheDialog photographer([](QFileDialog& dialog) { type(dialog, "Lee"); });
        const Answer a = AnswerPresenter::present(save);
        EXPECT_EQ(a.path, albums + "/Lee.Folvane");
        EXPECT_EQ(photographer.typed, "Jones_copy.Folvane");
    }
    QApplication::processEvents();
    EXPECT_EQ(filesUnder(home.path()), before) << "a file dialog wrote to the disk";
}

// A path typed into the dialog shows its completion list; Return takes the
// path and the dialog goes, and so does the list: left over the window
// beneath, it would take the photographer's next key.
TEST(FileDialogs, TheCompletionListGoesWithTheDialog)
{
    TempHome home;
    const QString albums = home.path() + "/Albums";
    QDir().mkpath(albums);
    for (const QString& file : {albums + "/Jones.Folvane", albums + "/Jonas.Folvane"}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("x");
    }
    Question open;
    open.kind = Question::Kind::OpenFile;
    open.text = "Open";
    open.initialPath = albums;
    open.filter = "Folvane (*.Folvane)";
    QPointer<QAbstractItemView> list;
    bool listShown = false;
    InTheDialog photographer([&](QFileDialog& dialog) {
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (field && field->completer()) {
            field->setText("Jon");
            list = field->completer()->popup();
            // The folder is read beside the dialog: the list shows once its
            // names have come.
            listShown = QTest::qWaitFor(
                [&] {
                    field->completer()->complete();
                    return list && list->isVisible();
                },
                20000);
        }
        type(dialog, "Jones.Folvane");
    });
    const Answer a = AnswerPresenter::present(open);
    EXPECT_EQ(a.path, albums + "/Jones.Folvane");
    ASSERT_TRUE(listShown) << "no completion list to see go";
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->isVisible()) << "the completion list stayed on show";
}
