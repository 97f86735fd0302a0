#pragma once
// Gives the memory the program has freed back to the system. The C library
// keeps freed blocks in its arenas (one for each thread that allocated, and
// the image decodes run on many threads), and by its own rule the size from
// which a block gets a mapping of its own grows to the largest block freed so
// far (a photograph's file read whole, some megabytes): after that, such
// blocks are carved from the arenas and stay there once freed, so the
// resident size stays at its peak although nothing holds it any more.
namespace FreedMemory {
// Blocks of 4 MB and more (PictureMemory::kLargeBytes, from which pictures
// get their own mapping too) always get a mapping of their own, given back
// the moment they are freed. Called once at the program's start, before any
// thread allocates.
void giveLargeBlocksBackAtOnce();
// The C library gives each thread that allocates an arena of its own, up to
// eight for each core, and each arena takes 64 MB of address space: the
// program's fifty-odd workers took some 3 GB of it idle, and a limit on the
// address space (`ulimit -v`) refused the program its threads at the start.
// Pictures of 4 MB and more are mappings of their own (above), so the arenas
// hold the small blocks; a few serve all the threads. Called once at the
// program's start, before the workers are started.
void fewArenas();
// The most arenas fewArenas leaves the C library.
constexpr int kMostArenas = 8;
// The GUI thread, the process's first, allocates from the C library's main
// arena. Once the arenas fewArenas allows all exist, the library gives each
// thread that starts allocating one already in use, in turn, the main one
// among them: a worker there takes the lock the window's own small blocks
// take, and a worker kept off its processor by other programs holds it for
// as long as it is kept off (the window stood for hundreds of
// milliseconds). Moves the calling thread, when it is not
// the GUI thread and allocates from the main arena, onto another arena;
// once a thread, a flag's test after that. Nothing under a sanitizer, whose
// allocator stands in for the C library's.
void leaveTheWindowsArena();
// Whether the calling thread allocates from the main arena (false where that
// cannot be told: another C library or allocator).
bool onTheWindowsArena();
// Returns every whole free page of every arena to the system. It walks the
// arenas: a few milliseconds; meant for the end of a large piece of work.
void returnToSystem();
// The same on a thread of its own: walking the arenas after a large album
// closes or an import ends takes tens of milliseconds, which the window
// does not wait for. A request while one runs is dropped (that one walks
// the arenas anyway).
void returnToSystemInTheBackground();
// Whether such a walk is under way (for tests).
bool returningToSystem();
} // namespace FreedMemory
