#include "app/GuiGiveWay.h"

#include "app/Answers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <utility>

namespace {
struct GiveWayState {
    int depth = 0;
    unsigned checks = 0;
    bool answering = false;
    bool stopAsked = false;
    qint64 answeredAt = 0;
    QElapsedTimer running;
    std::function<void()> answer;
    std::function<void()> afterStop;
    QList<std::function<void()>> afterWhole;
};
thread_local GiveWayState t_state;
std::function<void()> t_windowAnswer; // GUI thread only
int t_firstAfterMs = GuiGiveWay::kFirstAfterMs;
int t_everyMs = GuiGiveWay::kEveryMs;

// Only every so many checks read the clock: a check in a loop over a
// hundred thousand items stays a count.
constexpr unsigned kChecksPerLook = 64;

void later(std::function<void()> step)
{
    if (step)
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(step));
}

// Gives way when it is time (the work has run `firstAfterMs`, then every
// kEveryMs); throws WorkStopped once a stop is asked.
void lookAtTheClock(GiveWayState& state, int firstAfterMs)
{
    if (state.stopAsked)
        throw WorkStopped{};
    const qint64 elapsed = state.running.elapsed();
    if (elapsed < firstAfterMs || (state.answeredAt > 0 && elapsed - state.answeredAt < t_everyMs) || !state.answer)
        return;
    state.answering = true;
    try {
        state.answer();
    } catch (...) {
        state.answering = false;
        throw;
    }
    state.answering = false;
    state.answeredAt = state.running.elapsed();
    if (state.stopAsked)
        throw WorkStopped{};
}
} // namespace

namespace GuiGiveWay {

bool run(const std::function<void()>& answer, const std::function<void()>& work)
{
    GiveWayState& state = t_state;
    if (state.depth > 0) {
        // Part of the outer run, which answers and catches.
        ++state.depth;
        struct Leave {
            ~Leave() { --t_state.depth; }
        } leave;
        work();
        return true;
    }
    state = GiveWayState{};
    state.depth = 1;
    state.answer = answer ? answer : t_windowAnswer;
    state.running.start();
    bool whole = true;
    try {
        work();
    } catch (const WorkStopped&) {
        whole = false;
    } catch (...) {
        state = GiveWayState{};
        throw;
    }
    std::function<void()> afterStop = std::move(state.afterStop);
    QList<std::function<void()>> afterWhole = std::move(state.afterWhole);
    state = GiveWayState{};
    if (whole) {
        for (std::function<void()>& step : afterWhole)
            later(std::move(step));
    } else {
        // The quit that stopped it decides first: what waited runs only
        // once it is refused.
        later(std::move(afterStop));
        for (std::function<void()>& step : afterWhole)
            Answers::unlessAQuitDecides(std::move(step));
    }
    return whole;
}

void now()
{
    GiveWayState& state = t_state;
    if (state.depth == 0 || state.answering)
        return;
    if (++state.checks % kChecksPerLook != 0 && !state.stopAsked)
        return;
    lookAtTheClock(state, t_firstAfterMs);
}

void betweenSteps()
{
    GiveWayState& state = t_state;
    if (state.depth == 0 || state.answering)
        return;
    // The work chose to give way here: it does from its start, at the
    // pace of the later answers.
    lookAtTheClock(state, t_everyMs);
}

void setTiming(int firstAfterMs, int everyMs)
{
    t_firstAfterMs = firstAfterMs;
    t_everyMs = everyMs;
}

void setWindowAnswer(std::function<void()> answer)
{
    t_windowAnswer = std::move(answer);
}

bool answering()
{
    return t_state.answering;
}

bool underWay()
{
    return t_state.depth > 0;
}

void stop(std::function<void()> then)
{
    GiveWayState& state = t_state;
    if (state.depth == 0) {
        later(std::move(then));
        return;
    }
    state.stopAsked = true;
    if (then)
        state.afterStop = std::move(then);
}

void whenDone(std::function<void()> step)
{
    GiveWayState& state = t_state;
    if (state.depth == 0) {
        later(std::move(step));
        return;
    }
    state.afterWhole.append(std::move(step));
}

} // namespace GuiGiveWay
