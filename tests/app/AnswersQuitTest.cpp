// While a quit decides (its close stops the work in hand and asks about the
// album's changes), nothing queued by other work is put to the photographer:
// notices and queued steps wait for the quit's outcome: told and run once it
// is refused, dropped (the notices written to the standard error) once the
// program ends.
#include "app/Answers.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

TEST(AnswersWhileAQuitDecides, NoticesAndQueuedStepsWaitForTheQuitsOutcome)
{
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "the quit is refused" : "the program ends");
        QStringList asked;
        bool onShowWithdrawn = false;
        const auto reset = qScopeGuard([] {
            Answers::setTestHook({});
            Answers::setProgramEnding(false);
        });
        // A notice on show when the quit begins is taken down.
        Answer shown;
        {
            Question onShow;
            onShow.text = QStringLiteral("on show");
            Answers::setTestHook([&](const Question& question) {
                asked << question.text;
                Answers::whenWithdrawn([&onShowWithdrawn] { onShowWithdrawn = true; });
                Answers::quitBegins();
                return Answer{};
            });
            shown = Answers::ask(onShow);
        }
        Answers::setTestHook([&](const Question& question) {
            asked << question.text;
            return Answer{};
        });
        EXPECT_TRUE(Answers::quitUnderWay());
        EXPECT_TRUE(onShowWithdrawn);
        EXPECT_TRUE(shown.withdrawn);
        Answers::notice(QStringLiteral("queued"));
        bool stepRan = false;
        Answers::unlessAQuitDecides([&] {
            stepRan = true;
            asked << QStringLiteral("step");
        });
        // The quit's own question is asked as ever.
        EXPECT_FALSE(Answers::yesNo(QStringLiteral("the quit's question")));
        EXPECT_EQ(asked, (QStringList{"on show", "the quit's question"}));
        EXPECT_FALSE(stepRan);
        if (refused)
            Answers::quitRefused();
        else
            Answers::setProgramEnding(true);
        EXPECT_FALSE(Answers::quitUnderWay());
        const QStringList after = refused ? QStringList{"on show", "the quit's question", "on show", "queued", "step"}
                                          : QStringList{"on show", "the quit's question"};
        EXPECT_EQ(asked, after);
        EXPECT_EQ(stepRan, refused);
    }
}

} // namespace
