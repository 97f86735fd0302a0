#pragma once
// How long a test waits for what it checks (an event seen, a request
// answered, a window gone) before it calls the wait a failure. A condition
// that holds ends its wait at once, so the limit only bounds a fault: it is
// long enough that beside a heavy load (a machine shared with builds and
// other suites, its load ten times its cores) the tests get slower, not red.
// Every wait for a condition takes it; only a wait that shows something
// does NOT come (a request that must not be sent) has a short limit of its
// own, and it never fails for being slow.
namespace Patience {
constexpr int kMs = 120000;
} // namespace Patience
