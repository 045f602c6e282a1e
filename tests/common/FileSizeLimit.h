#pragma once

// The file-size limit a helper program can run under, so that its writes fail as on a full disk.

#include <sys/resource.h>

#include <csignal>

// Files grow no further than Bytes from now on: a write past it fails with EFBIG (the signal the
// kernel would send instead is ignored). False when the limit cannot be set.
inline bool LimitFileSize(long long bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = rlim_t(bytes);
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}
