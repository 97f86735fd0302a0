#pragma once
// The editor opened on an album of two spreads, the first shown: a white
// background with a background image, and a group whose margins are red.
// One log takes, in order, what the choosers and the editor do: the
// chooser's events, swatch repaints, undo states, tips and beeps.
#include "../EditorTestSupport.h"
#include "../../model/GroupFixtures.h"

#include "model/FolvaneProject.h"
#include "support/ScriptedAnswers.h"

#include <QStringList>
#include <optional>

class LoggingHost : public FakeEditorHost {
public:
    FolvaneProject* openAlbum() const override { return album; }
    void showTip(int x, int y, const QString& heading, const QString& text, const QString& arrow,
                 const QString& caption, const QString& address, int tip) override
    {
        FakeEditorHost::showTip(x, y, heading, text, arrow, caption, address, tip);
        if (log)
            log->append(QStringLiteral("tip ") + heading);
    }
    FolvaneProject* album = nullptr;
    QStringList* log = nullptr;
};

class ColourFixture : public EditorFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    Spread& spread() { return *panel->currentSpread; }
    // Makes `group` the current group.
    void choose(const ZeelGroupPtr& group);
    // Answers the colour picker with `choice` (none: Cancel).
    void answerColour(std::optional<QColor> choice);
    static void click(QWidget* w);
    // Lets what the editor has under way and every pending paint happen,
    // then empties the log.
    void clearLog();
    // Counts the tip routine's calls through the count it keeps.
    int tipCount() const;

    GroupFixtures::AlbumScope open{7200, 3600, 38, 300};
    FolvaneProject album;
    LoggingHost loggingHost;
    ZeelGroupPtr group;
    ZeelGroupPtr otherGroup;
    ScriptedAnswers answers;
    QStringList log;
    int beeps = 0;
};
