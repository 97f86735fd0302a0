#pragma once
// Gives the memory the program has freed back to the system. The C library
// keeps freed blocks in its arenas (one for each thread that allocated, and
// the image decodes run on many threads), so after a large piece of work the
// resident size stays at its peak although nothing holds it any more.
namespace FreedMemory {
// Returns every whole free page of every arena to the system. It walks the
// arenas: a few milliseconds; meant for the end of a large piece of work.
void returnToSystem();
} // namespace FreedMemory
