#pragma once
// Whether the process may still take a large amount of memory, and where it
// may not, which limit that passes: the limit on its address space (as
// `ulimit -v` sets it), the one on its data, the machine's limit on memory
// promised to its processes, or the machine's memory and swap. Asked before
// work that cannot end cleanly once memory runs out under it.
#include <QString>

namespace MemoryRoom {

// Empty when a mapping of `bytes` can be made now (it is made and let go at
// once, none of it touched); otherwise how much that is and the limit it
// passes, with the figures, as what follows "takes": "about 1,200 MB more,
// and this process may use no more than 800 MB (its address limit, 600 MB
// of it in use)".
QString whyNoRoomFor(qint64 bytes);

} // namespace MemoryRoom
