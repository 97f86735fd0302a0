#include "app/UserGroups.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace UserGroups {

namespace {

// The user's name and main group; false when the system does not know them.
bool theUser(std::string& name, gid_t& mainGroup)
{
    std::vector<char> buffer(4096);
    for (;;) {
        struct passwd entry {};
        struct passwd* found = nullptr;
        const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found || !found->pw_name)
            return false;
        name = found->pw_name;
        mainGroup = found->pw_gid;
        return true;
    }
}

// The group's member names; false when the system does not know it.
bool membersOf(gid_t gid, std::vector<std::string>& members)
{
    std::vector<char> buffer(4096);
    for (;;) {
        struct group entry {};
        struct group* found = nullptr;
        const int error = ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1u << 24)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found)
            return false;
        for (char** member = found->gr_mem; member && *member; ++member)
            members.emplace_back(*member);
        return true;
    }
}

// Whether a user other than this one has `gid` as their main group. The
// list of users is walked under one lock: its place is the C library's.
bool anotherUsersMainGroup(gid_t gid)
{
    static std::mutex walking;
    std::lock_guard guard(walking);
    std::vector<char> buffer(16384);
    bool found = false;
    ::setpwent();
    for (;;) {
        struct passwd entry {};
        struct passwd* next = nullptr;
        const int error = ::getpwent_r(&entry, buffer.data(), buffer.size(), &next);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !next)
            break;
        if (next->pw_gid == gid && next->pw_uid != ::getuid()) {
            found = true;
            break;
        }
    }
    ::endpwent();
    return found;
}

} // namespace

bool holdsOnlyTheUser(unsigned gid)
{
    std::string user;
    gid_t mainGroup = 0;
    std::vector<std::string> members;
    if (!theUser(user, mainGroup) || !membersOf(gid_t(gid), members))
        return false;
    for (const std::string& member : members)
        if (member != user)
            return false;
    // A group of no members that is nobody's main group is no user's
    // (programs run with such groups): it is not the user's alone.
    if (gid_t(gid) != mainGroup && members.empty())
        return false;
    return !anotherUsersMainGroup(gid_t(gid));
}

} // namespace UserGroups
