#pragma once
// Groups of this machine a test can give a file: one that holds the user
// alone, one that holds other users too. None where the machine has no
// such group (the case is then skipped).
#include <optional>
#include <sys/types.h>

namespace SystemGroups {

// The user's main group, when no other user has it as theirs and it names
// no member but the user (a user-private group).
std::optional<gid_t> theUsersAlone();
// The main group of uid 65534, when it is not the user's: a group other
// users are in.
std::optional<gid_t> sharedWithOthers();
// A group number this machine has no group of.
std::optional<gid_t> unknown();

} // namespace SystemGroups
