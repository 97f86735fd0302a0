#pragma once
// A bench's look at what holds the window (EDITOR_BENCH_STACKS=1,
// GROUP_DROP_BENCH_STACKS=1): while the GUI thread has not answered the ping for 25 ms, its
// call stack is written to the standard error every 8 ms (a signal to it,
// answered by backtrace()), and the end of each block over 30 ms is marked
// "BLOCKEND <ms>": what the window waited for, processor or not (a lock, the
// disk), where a profile of processor time sees nothing. Read the stacks with
// addr2line on the bench's own frames.
#include "GuiPing.h"

namespace GuiStacks {
// Starts the sampler for the calling thread (the GUI thread).
void start();
// The ping's answer: ends the sampler's block.
void answered(qint64 now);
} // namespace GuiStacks

// The desktop's ping, its answers also ending the sampler's blocks.
class SampledPing : public GuiPing {
public:
    SampledPing() : GuiPing(&GuiStacks::answered) {}
};
