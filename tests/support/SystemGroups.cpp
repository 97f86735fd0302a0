#include "SystemGroups.h"

#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace SystemGroups {

std::optional<gid_t> theUsersAlone()
{
    const struct passwd* user = ::getpwuid(::getuid());
    if (!user)
        return std::nullopt;
    const gid_t main = user->pw_gid;
    const std::string name = user->pw_name;
    const struct group* group = ::getgrgid(main);
    if (!group)
        return std::nullopt;
    for (char** member = group->gr_mem; member && *member; ++member)
        if (name != *member)
            return std::nullopt;
    ::setpwent();
    bool another = false;
    while (const struct passwd* entry = ::getpwent())
        another = another || (entry->pw_gid == main && entry->pw_uid != ::getuid());
    ::endpwent();
    return another ? std::nullopt : std::optional<gid_t>(main);
}

std::optional<gid_t> sharedWithOthers()
{
    const struct passwd* nobody = ::getpwuid(65534);
    if (!nobody)
        return std::nullopt;
    const gid_t theirs = nobody->pw_gid;
    const struct passwd* user = ::getpwuid(::getuid());
    if (!user || user->pw_gid == theirs)
        return std::nullopt;
    return theirs;
}

std::optional<gid_t> unknown()
{
    for (gid_t gid = 54321; gid < 54321 + 1000; ++gid)
        if (!::getgrgid(gid))
            return gid;
    return std::nullopt;
}

} // namespace SystemGroups
