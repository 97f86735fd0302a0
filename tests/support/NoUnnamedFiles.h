#pragma once
// Makes every file system refuse files without a name (O_TMPFILE) for the
// rest of this process's life, as FAT and exFAT cards and network shares
// do: such an open fails with EOPNOTSUPP, as the system answers there. For
// a child process a test starts, since it cannot be undone.
namespace NoUnnamedFiles {
// False when the system does not let the process filter its calls.
bool forThisProcess();
} // namespace NoUnnamedFiles
