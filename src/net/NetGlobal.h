#pragma once
// Process-wide set-up of the transfer library. The application calls
// initNetwork() at start, before it starts any thread; calling it again (the
// transfer classes do, as a safeguard) does nothing.
namespace Net {
void initNetwork();
} // namespace Net
