#include "app/UserGroups.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace UserGroups {

namespace {

std::mutex& listLock()
{
    static std::mutex m;
    return m;
}

std::string& userList()
{
    static std::string path;
    return path;
}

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

// The group's name and member names; false when the system does not know it.
bool groupOf(gid_t gid, std::string& name, std::vector<std::string>& members)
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
        name = found->gr_name ? found->gr_name : "";
        for (char** member = found->gr_mem; member && *member; ++member)
            members.emplace_back(*member);
        return true;
    }
}

// What the list of users tells of `gid` as a main group.
struct MainGroup {
    bool another = false; // a user other than this one has it as theirs
    bool whole = false;   // the list ended as lists end, and named this user
};

// The list of users is walked under one lock: its place is the C library's.
// A list that fails midway, or does not name this user (a directory service
// that lists only the machine's own users), is not whole: a user it leaves
// out may have the group as theirs.
MainGroup mainGroupOfOthers(gid_t gid)
{
    std::lock_guard guard(listLock());
    std::FILE* file = nullptr;
    if (!userList().empty()) {
        file = std::fopen(userList().c_str(), "re");
        if (!file)
            return {};
    }
    std::vector<char> buffer(16384);
    MainGroup found;
    bool metTheUser = false;
    int error = 0;
    if (!file)
        ::setpwent();
    for (;;) {
        struct passwd entry {};
        struct passwd* next = nullptr;
        error = file ? ::fgetpwent_r(file, &entry, buffer.data(), buffer.size(), &next)
                     : ::getpwent_r(&entry, buffer.data(), buffer.size(), &next);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !next)
            break;
        metTheUser = metTheUser || next->pw_uid == ::getuid();
        if (next->pw_gid == gid && next->pw_uid != ::getuid()) {
            found.another = true;
            break;
        }
    }
    if (file)
        std::fclose(file);
    else
        ::endpwent();
    found.whole = !found.another && (error == ENOENT || error == 0) && metTheUser;
    return found;
}

} // namespace

Members of(unsigned gid)
{
    std::string user;
    gid_t mainGroup = 0;
    std::string name;
    std::vector<std::string> members;
    if (!theUser(user, mainGroup) || !groupOf(gid_t(gid), name, members))
        return Members::Untold;
    for (const std::string& member : members)
        if (member != user)
            return Members::OthersToo;
    // A group of no members that is nobody's main group is no user's
    // (programs run with such groups): it is not the user's alone.
    if (gid_t(gid) != mainGroup && members.empty())
        return Members::OthersToo;
    const MainGroup others = mainGroupOfOthers(gid_t(gid));
    if (others.another)
        return Members::OthersToo;
    if (others.whole)
        return Members::OnlyTheUser;
    return gid_t(gid) == mainGroup && name == user ? Members::OnlyTheUser : Members::Untold;
}

bool holdsOnlyTheUser(unsigned gid)
{
    return of(gid) == Members::OnlyTheUser;
}

void setUserList(const std::string& path)
{
    std::lock_guard guard(listLock());
    userList() = path;
}

} // namespace UserGroups
