#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the calling thread obeys file permissions even when it runs as root (the
// capabilities that bypass them are dropped from its effective set and given back afterwards),
// so that read-only folders and unreadable files fail as they would for a user.
class TNoFileOverride
{
public:
    TNoFileOverride()
    {
        if (syscall(SYS_capget, &m_Header, m_Saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_Saved[0], m_Saved[1]};
        const unsigned bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        reduced[0].effective &= ~bits;
        m_Active = syscall(SYS_capset, &m_Header, reduced) == 0;
    }
    ~TNoFileOverride()
    {
        if (m_Active)
            syscall(SYS_capset, &m_Header, m_Saved);
    }
    TNoFileOverride(const TNoFileOverride&) = delete;
    TNoFileOverride& operator=(const TNoFileOverride&) = delete;

private:
    __user_cap_header_struct m_Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_Saved[2]{};
    bool m_Active = false;
};
