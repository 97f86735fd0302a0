#pragma once
// Who a group lets in, as the system's user and group lists say.
//
// Many desktops give each user a group of their own, holding no one else,
// and a umask of 002: the user's files are then writable by "the group",
// which is the user alone. Such a group lets nobody else write.

namespace UserGroups {

// True when the group `gid` holds no one but the user: it names no member
// other than the user, no other user has it as their main group, and it is
// the user's main group or names the user as its only member. False when
// the system does not know the group or the user. (The same rule a secure
// shell server uses for the files it must trust.)
bool holdsOnlyTheUser(unsigned gid);

} // namespace UserGroups
