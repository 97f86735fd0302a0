#pragma once
// Export Used Images held on its worker before a file it copies, until the
// test lets it go or the run is cancelled: a test sees the run under way and
// does what a photographer does meanwhile. Let go and taken off at the end
// of the scope (a run that took the hold keeps its own copy of it).
#include "editor/strip/UsedImagesExportRun.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class HeldUsedImagesExport {
public:
    // Held before every file, or only before the one with `at` files
    // copied ahead of it.
    explicit HeldUsedImagesExport(std::optional<qsizetype> at = std::nullopt)
    {
        UsedImagesExportRun::setBeforeEachFile(
            [state = m_state, at](qsizetype done, const std::function<bool()>& cancelled) {
                if (at && done != *at)
                    return;
                state->held = true;
                while (!state->letGo && !cancelled())
                    std::this_thread::yield();
            });
    }
    ~HeldUsedImagesExport()
    {
        letGo();
        UsedImagesExportRun::setBeforeEachFile({});
    }
    HeldUsedImagesExport(const HeldUsedImagesExport&) = delete;
    HeldUsedImagesExport& operator=(const HeldUsedImagesExport&) = delete;

    // The run has come to the hold (any thread).
    bool held() const { return m_state->held; }
    // The run goes on past the hold, now and at every file after.
    void letGo() { m_state->letGo = true; }

private:
    struct State {
        std::atomic<bool> held{false};
        std::atomic<bool> letGo{false};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
