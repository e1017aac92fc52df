/*
 * Fits the connection count to the process's open-file limit. It first asks for twice `most`
 * descriptors, raising the soft limit as far as the hard limit allows. descriptorTableSize()
 * reports that limit capped at 65536.
 */
#include "devserver/DescriptorBound.h"

#include <sys/resource.h>

#include <algorithm>

namespace devserver {

std::size_t connectionBound(std::size_t most)
{
    const rlim_t wanted = most * 2;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return most;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        if (raised.rlim_cur > limit.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY)
        return most;
    const auto descriptors = static_cast<std::size_t>(limit.rlim_cur);
    // A quarter of the descriptors, and at least 64, stay free of connections. With a limit of
    // 1024, 256 are kept and at most 768 connections are allowed; a limit of 65 or less gives 1.
    const std::size_t kept = std::max<std::size_t>(descriptors / 4, 64);
    return descriptors > kept + 1 ? std::min(most, descriptors - kept) : 1;
}

std::size_t descriptorTableSize()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 65536;
    return std::min<std::size_t>(static_cast<std::size_t>(limit.rlim_cur), 65536);
}

} // namespace devserver
