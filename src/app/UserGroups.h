#pragma once
// Who a group lets in, as the system's user and group lists say.
//
// Many desktops give each user a group of their own, holding no one else,
// and a umask of 002: the user's files are then writable by "the group",
// which is the user alone. Such a group lets nobody else write.
#include <string>

namespace UserGroups {

enum class Members {
    // No one but the user: the group names no member other than the user,
    // no other user has it as their main group, and it is the user's main
    // group or names the user as its only member. (The same rule a secure
    // shell server uses for the files it must trust.)
    OnlyTheUser,
    // Other users too: a member, or a user whose main group it is, or a
    // group of no one (programs run with such groups).
    OthersToo,
    // Not to be told: the system does not know the group or the user, or
    // its list of users is not whole (a directory service that lists not
    // every user), so another user may have the group as their main group
    // unseen. Only the group made for the user (named as the user, the
    // user's main group) is the user's alone then, by how it was made.
    Untold,
};

Members of(unsigned gid);

// True when the group `gid` holds no one but the user (Members::OnlyTheUser).
bool holdsOnlyTheUser(unsigned gid);

// Where the list of users is read: empty for the system's list; a test
// gives a file in the form of /etc/passwd, as a machine whose directory
// service lists only some of its users would.
void setUserList(const std::string& path);

} // namespace UserGroups
