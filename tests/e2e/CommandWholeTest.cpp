// Every editor command is whole when it ends, in each cell of photo state and
// timing. See CommandWholeParts.h.
#include "CommandWholeParts.h"

namespace {

TEST_P(CommandWhole, EveryCommandIsWholeWhenItEnds)
{
    const Cell& cell = GetParam();
    const QString file = writeAlbum();
    ASSERT_NO_FATAL_FAILURE(breakPhotos(cell.photos));
    const bool early = cell.timing == Timing::BeforePictures;
    for (const Command& command : commands()) {
        SCOPED_TRACE(command.name);
        ASSERT_NO_FATAL_FAILURE(open(file, !early));
        ASSERT_NO_FATAL_FAILURE(show(command.spread, !early));
        if (command.group >= 0) {
            for (const ZeelGroupPtr& g : spread().ZeelGroups)
                g->selected = false;
            editor().setCurrentZeelGroup(command.group, true, true, -1.0);
            spread().ZeelGroups.at(command.group)->selected = true;
            editor().DrawPreview(true, -1);
            if (!early) {
                ASSERT_TRUE(waitForEditorAtRest(&editor()));
            }
        }
        const QByteArray before = bytes();
        const qint64 states = spread().CurrentStateIndex;
        const QByteArray saved = give(command, cell.timing);
        const bool recorded = spread().CurrentStateIndex > states;
        std::printf("[%s] %s, %s\n", command.name, recorded ? "records a state" : "records none",
                    saved == before ? "changes nothing" : "changes the album");
        std::fflush(stdout);
        ASSERT_NO_FATAL_FAILURE(expectWhole(saved, command.spread, "right after"));
        if (!recorded)
            continue;
        expectUndoneAndRedone(before, saved, states, spread().CurrentStateIndex);
    }
}

const Cell kCells[] = {
    {"PresentAtRest", PhotoState::Present, Timing::AtRest},
    {"PresentBeforePictures", PhotoState::Present, Timing::BeforePictures},
    {"PresentInALongDrawing", PhotoState::Present, Timing::InALongDrawing},
    {"GoneAtRest", PhotoState::Gone, Timing::AtRest},
    {"GoneBeforePictures", PhotoState::Gone, Timing::BeforePictures},
    {"EmptyAtRest", PhotoState::Empty, Timing::AtRest},
    {"CutInALongDrawing", PhotoState::Cut, Timing::InALongDrawing},
    {"UnreadableAtRest", PhotoState::Unreadable, Timing::AtRest},
    {"OtherWayAtRest", PhotoState::OtherWay, Timing::AtRest},
    {"OtherWayBeforePictures", PhotoState::OtherWay, Timing::BeforePictures},
};

INSTANTIATE_TEST_SUITE_P(Cells, CommandWhole, ::testing::ValuesIn(kCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

} // namespace
