// The per-spread undo history over a sequence of labelled states.
#include "SpreadLoaderFake.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/DebugLog.h"
#include "app/MemoryShort.h"
#include "model/GroupHooks.h"
#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"
#include "model/UndoEditorLink.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <new>

namespace {

ZeelGroupPtr groupAt(double left, int items = 1)
{
    ZeelGroupPtr g = ZeelGroup::create();
    g->t = std::make_shared<Template>();
    g->left = left;
    g->baseLayer = Layer::create();
    for (int i = 0; i < items; ++i) {
        LayerPtr item = Layer::create();
        item->ImagePath = QStringLiteral("/pics/item%1.jpg").arg(i);
        g->baseLayer->sublayers.append(item);
    }
    return g;
}

class UndoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedLog = DebugLog::file();
        DebugLog::setFile(m_dir.filePath(QStringLiteral("debuglogfile.txt")));
        appContext().clearSavedFlag = [this] { saved = false; };
        editor = std::make_shared<UndoEditor>();
        editor->currentGroup = [this] { return current; };
        editor->setCurrentGroup = [this](const ZeelGroupPtr& g) { current = g; };
        editor->clearDesignsGrid = [this] { ++gridClears; };
        editor->refreshSpreadSelector = [this](Spread&) { ++selectorRefreshes; };
        editor->redrawCanvas = [this] { ++canvasRedraws; };
        editor->redrawImageStrip = [this] { ++stripRedraws; };
        UndoEditorLink::install(editor);
        UndoEditorLink::installBeep([this] { ++beeps; });
    }
    void TearDown() override
    {
        UndoEditorLink::install(nullptr);
        UndoEditorLink::installBeep({});
        appContext().clearSavedFlag = {};
        DebugLog::setFile(m_savedLog);
    }

    // The messages of the debug log's records, in order.
    QStringList logged() const
    {
        QFile file(m_dir.filePath(QStringLiteral("debuglogfile.txt")));
        QStringList messages;
        if (!file.open(QIODevice::ReadOnly))
            return messages;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                messages << QString::fromUtf8(line).section(QStringLiteral(" , "), 2);
        return messages;
    }

    // A spread whose one group moves to 10, 20 and 30 over three states.
    void recordThreeStates()
    {
        spread.Order = 3;
        spread.ZeelGroups = {groupAt(10)};
        ModuleUndoRedo::AddState(&spread, QStringLiteral("Beginning State"));
        spread.ZeelGroups[0]->left = 20;
        ModuleUndoRedo::AddState(&spread, QStringLiteral("Dragging item"));
        spread.ZeelGroups[0]->left = 30;
        ModuleUndoRedo::AddState(&spread, QStringLiteral("Adjusting border"));
    }

    QStringList descriptions() const
    {
        QStringList labels;
        for (qsizetype i = 0; i < spread.History.size(); ++i)
            labels << spread.History.at(i)->Description;
        return labels;
    }

    SpreadLoaderFake loader;
    Spread spread;
    std::shared_ptr<UndoEditor> editor;
    ZeelGroupPtr current;
    bool saved = true;
    int beeps = 0;
    int gridClears = 0;
    int selectorRefreshes = 0;
    int canvasRedraws = 0;
    int stripRedraws = 0;

private:
    QTemporaryDir m_dir;
    QString m_savedLog;
};

} // namespace

TEST_F(UndoFixture, UndoAndRedoWalkTheLabelledStates)
{
    recordThreeStates();
    ASSERT_EQ(spread.CurrentStateIndex, 2);

    ModuleUndoRedo::undo(&spread);
    EXPECT_EQ(spread.CurrentStateIndex, 1);
    EXPECT_EQ(spread.ZeelGroups[0]->left, 20);
    ModuleUndoRedo::undo(&spread);
    EXPECT_EQ(spread.CurrentStateIndex, 0);
    EXPECT_EQ(spread.ZeelGroups[0]->left, 10);
    ModuleUndoRedo::undo(&spread);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(spread.CurrentStateIndex, 0);

    ModuleUndoRedo::redo(&spread);
    EXPECT_EQ(spread.CurrentStateIndex, 1);
    EXPECT_EQ(spread.ZeelGroups[0]->left, 20);
    ModuleUndoRedo::redo(&spread);
    EXPECT_EQ(spread.ZeelGroups[0]->left, 30);
    ModuleUndoRedo::redo(&spread);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(spread.CurrentStateIndex, 2);

    EXPECT_EQ(logged(), (QStringList{QStringLiteral("undo Dragging item"), QStringLiteral("undo Beginning State"),
                                     QStringLiteral("redo Dragging item"), QStringLiteral("redo Adjusting border")}));
    // The restore keeps the spread's place, history and cursor.
    EXPECT_EQ(spread.Order, 3);
    EXPECT_EQ(spread.History.size(), 3);
    EXPECT_EQ(stripRedraws, 4);
    EXPECT_EQ(canvasRedraws, 4);
    EXPECT_EQ(selectorRefreshes, 4);
    // The stored states are untouched by the restores.
    EXPECT_EQ(spread.History.at(0)->spreadState->ZeelGroups[0]->left, 10);
}

TEST_F(UndoFixture, ANewStateDropsTheRedoStates)
{
    recordThreeStates();
    ModuleUndoRedo::undo(&spread);
    spread.ZeelGroups[0]->left = 15;
    ModuleUndoRedo::AddState(&spread, QStringLiteral("Nudging left"));

    EXPECT_EQ(descriptions(), (QStringList{QStringLiteral("Beginning State"), QStringLiteral("Dragging item"),
                                           QStringLiteral("Nudging left")}));
    EXPECT_EQ(spread.CurrentStateIndex, 2);
    ModuleUndoRedo::redo(&spread);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(spread.ZeelGroups[0]->left, 15);
}

TEST_F(UndoFixture, OnlyTheBeginningStateLeavesTheAlbumSaved)
{
    spread.needsSynch = false;
    ModuleUndoRedo::AddState(&spread, QStringLiteral("Beginning State"));
    EXPECT_TRUE(saved);
    EXPECT_TRUE(spread.needsSynch);
    ModuleUndoRedo::AddState(&spread, QStringLiteral("Add Text"));
    EXPECT_FALSE(saved);
    EXPECT_EQ(spread.CurrentStateIndex, 1);
    ModuleUndoRedo::AddState(nullptr, QStringLiteral("Add Text"));
}

TEST_F(UndoFixture, UndoAndRedoAfterASaveMarkTheAlbumUnsaved)
{
    recordThreeStates();
    for (auto step : {&ModuleUndoRedo::undo, &ModuleUndoRedo::redo}) {
        saved = true; // as a save leaves it
        step(&spread);
        EXPECT_FALSE(saved);
    }
    // A step that restores nothing leaves the flag alone.
    saved = true;
    ModuleUndoRedo::redo(&spread);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(saved);
}

TEST_F(UndoFixture, AStateThatCannotBeRestoredChangesNothing)
{
    recordThreeStates();
    // The state before the last can no longer be copied.
    spread.History.at(1)->spreadState->ZeelGroups.append(nullptr);
    const ZeelGroupPtr shown = spread.ZeelGroups[0];
    spread.needsSynch = false;
    saved = true;

    ModuleUndoRedo::undo(&spread);

    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(spread.CurrentStateIndex, 2);
    ASSERT_EQ(spread.ZeelGroups.size(), 1);
    EXPECT_EQ(spread.ZeelGroups[0], shown);
    EXPECT_EQ(shown->left, 30);
    EXPECT_FALSE(spread.needsSynch);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(logged().isEmpty());
    EXPECT_EQ(canvasRedraws, 0);

    // The same for a redo.
    spread.CurrentStateIndex = 0;
    ModuleUndoRedo::redo(&spread);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(spread.CurrentStateIndex, 0);
    EXPECT_EQ(spread.ZeelGroups[0], shown);
}

TEST_F(UndoFixture, UndoNeedsTheEditor)
{
    recordThreeStates();
    UndoEditorLink::install(nullptr);
    ModuleUndoRedo::undo(&spread);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(spread.CurrentStateIndex, 2);
    ModuleUndoRedo::undo(nullptr);
    EXPECT_EQ(beeps, 2);
}

TEST_F(UndoFixture, TheCurrentGroupIsFoundAgainByIdentityAndItemCount)
{
    spread.ZeelGroups = {groupAt(10, 2)};
    ModuleUndoRedo::AddState(&spread, QStringLiteral("Beginning State"));
    spread.ZeelGroups.append(groupAt(500, 3));
    ModuleUndoRedo::AddState(&spread, QStringLiteral("Pasting images"));
    const QString firstId = spread.ZeelGroups[0]->UniqueId;

    current = spread.ZeelGroups[0];
    ModuleUndoRedo::undo(&spread);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->UniqueId, firstId);
    EXPECT_EQ(current, spread.ZeelGroups[0]);
    EXPECT_EQ(gridClears, 0);

    // The pasted group is current; the state shown next has no such group.
    ModuleUndoRedo::redo(&spread);
    current = spread.ZeelGroups[1];
    ModuleUndoRedo::undo(&spread);
    EXPECT_FALSE(current);
    EXPECT_EQ(gridClears, 1);
}

TEST_F(UndoFixture, RestoreBringsBackTextsBackgroundAndColourAndGivesPictures)
{
    GroupHooks::installStripLookup([](const QString& path) {
        QImage thumbnail(320, 240, QImage::Format_ARGB32_Premultiplied);
        thumbnail.fill(Qt::green);
        return path == QLatin1String("/pics/item0.jpg") ? thumbnail : QImage();
    });
    spread.ZeelGroups = {groupAt(10, 2)};
    ModuleUndoRedo::AddState(&spread, QStringLiteral("Beginning State"));
    auto box = std::make_shared<TextPicture>();
    box->textString = QStringLiteral("Title");
    spread.txt = {box};
    spread.bgColor = Color::rgb(0, 0, 0);
    spread.BGimage = Layer::create();
    spread.BGimage->ImagePath = QStringLiteral("/pics/bg.jpg");
    ModuleUndoRedo::AddState(&spread, QStringLiteral("Changing Background"));

    ModuleUndoRedo::undo(&spread);
    EXPECT_TRUE(spread.txt.isEmpty());
    EXPECT_FALSE(spread.BGimage);
    EXPECT_EQ(spread.bgColor, Color::rgb(255, 255, 255));
    // Every image item ends with its "Medium" picture.
    for (const LayerPtr& item : spread.ZeelGroups[0]->baseLayer->sublayers)
        EXPECT_EQ(item->origPicture().width(), 1280);
    EXPECT_TRUE(loader.calls.contains(QStringLiteral("/pics/item1.jpg Medium sRGB loud")));

    ModuleUndoRedo::redo(&spread);
    ASSERT_EQ(spread.txt.size(), 1);
    EXPECT_EQ(spread.txt[0]->textString, QStringLiteral("Title"));
    EXPECT_NE(spread.txt[0], box);
    ASSERT_TRUE(spread.BGimage);
    EXPECT_EQ(spread.BGimage->origPicture().width(), 1280);
    EXPECT_EQ(spread.bgColor, Color::rgb(0, 0, 0));
    GroupHooks::installStripLookup({});
}

// After a Redo that found no memory, Undo goes back from the state still
// shown, not from the one the Redo could not show; and an Undo that finds
// none leaves a Redo to the state shown before it.
TEST_F(UndoFixture, UndoAfterARedoThatFoundNoMemoryStepsBackFromTheStateShown)
{
    recordThreeStates();
    ModuleUndoRedo::undo(&spread);
    ASSERT_EQ(spread.ZeelGroups[0]->left, 20);
    QStringList told;
    Answers::setTestHook([&told](const Question& q) {
        told << q.text;
        return Answer{};
    });
    double failOn = 30;
    editor->redrawCanvas = [&] {
        ++canvasRedraws;
        if (spread.ZeelGroups[0]->left == failOn)
            throw std::bad_alloc();
    };
    ModuleUndoRedo::redo(&spread);
    ASSERT_EQ(spread.CurrentStateIndex, 1);
    ModuleUndoRedo::undo(&spread);
    EXPECT_EQ(spread.CurrentStateIndex, 0);
    EXPECT_EQ(spread.ZeelGroups[0]->left, 10);

    failOn = -1;
    ModuleUndoRedo::redo(&spread);
    ASSERT_EQ(spread.ZeelGroups[0]->left, 20);
    failOn = 10;
    ModuleUndoRedo::undo(&spread); // back to 10 fails: 20 stays
    EXPECT_EQ(spread.CurrentStateIndex, 1);
    EXPECT_EQ(spread.ZeelGroups[0]->left, 20);
    failOn = -1;
    ModuleUndoRedo::redo(&spread);
    EXPECT_EQ(spread.CurrentStateIndex, 2);
    EXPECT_EQ(spread.ZeelGroups[0]->left, 30);
    EXPECT_EQ(told, (QStringList{QStringLiteral("Redo could not be done: there was not enough memory to show the "
                                                "spread as it was then. The spread is as it was. Try closing any "
                                                "running programs."),
                                 QStringLiteral("Undo could not be done: there was not enough memory to show the "
                                                "spread as it was then. The spread is as it was. Try closing any "
                                                "running programs.")}));
    Answers::setTestHook({});
    editor->redrawCanvas = [this] { ++canvasRedraws; };
}

// Memory that runs out while the restored design is shown (its drawing
// throws, or finds no memory for a photo's picture) leaves the spread as it
// was: the design shown before, drawn again, the cursor and the saved flag
// unchanged, and one message naming the command; the next try, with memory,
// restores the state.
TEST_F(UndoFixture, MemoryRunningOutWhileARestoredDesignIsShownLeavesTheSpreadAsItWas)
{
    struct Case {
        const char* name;
        std::function<void()> shortOfMemory;
    };
    const Case cases[] = {
        {"the drawing throws", [] { throw std::bad_alloc(); }},
        {"a photo not drawn", [] { MemoryShort::photoNotDrawn(QStringLiteral("item0.jpg")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spread.History.truncate(0);
        recordThreeStates();
        ModuleUndoRedo::undo(&spread);
        ASSERT_EQ(spread.ZeelGroups[0]->left, 20);
        const ZeelGroupPtr shown = spread.ZeelGroups[0];
        current = shown;
        saved = true;
        QStringList told;
        Answers::setTestHook([&told](const Question& q) {
            told << q.text;
            return Answer{};
        });
        bool failing = true;
        const int redrawsBefore = canvasRedraws;
        editor->redrawCanvas = [&] {
            ++canvasRedraws;
            if (failing && spread.ZeelGroups[0]->left == 30)
                c.shortOfMemory();
        };
        ModuleUndoRedo::redo(&spread);
        EXPECT_EQ(spread.ZeelGroups[0], shown) << "the design shown before, not a copy";
        EXPECT_EQ(spread.CurrentStateIndex, 1);
        EXPECT_TRUE(saved);
        EXPECT_EQ(current, shown);
        EXPECT_EQ(canvasRedraws, redrawsBefore + 2) << "the restored design tried, the one before drawn again";
        EXPECT_EQ(told, QStringList{QStringLiteral("Redo could not be done: there was not enough memory to show the "
                                                   "spread as it was then. The spread is as it was. Try closing any "
                                                   "running programs.")});
        failing = false;
        ModuleUndoRedo::redo(&spread);
        EXPECT_EQ(spread.ZeelGroups[0]->left, 30);
        EXPECT_EQ(spread.CurrentStateIndex, 2);
        EXPECT_FALSE(saved);
        EXPECT_EQ(told.size(), 1);
        Answers::setTestHook({});
        editor->redrawCanvas = [this] { ++canvasRedraws; };
    }
}
