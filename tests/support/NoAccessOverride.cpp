#include "support/NoAccessOverride.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr __u32 kPowers = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool capabilities(__user_cap_data_struct* data)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool setCapabilities(const __user_cap_data_struct* data)
{
    // Pid 0: the calling thread alone.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

NoAccessOverride::NoAccessOverride()
{
    if (!capabilities(m_saved) || (m_saved[0].effective & kPowers) == 0)
        return;
    __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
    lowered[0].effective &= ~kPowers;
    m_changed = setCapabilities(lowered);
}

NoAccessOverride::~NoAccessOverride()
{
    if (m_changed)
        setCapabilities(m_saved);
}

bool NoAccessOverride::overridesPermissions()
{
    __user_cap_data_struct data[2]{};
    return capabilities(data) && (data[0].effective & kPowers) != 0;
}

QString failingReadTarget()
{
    return QStringLiteral("/proc/self/mem");
}
