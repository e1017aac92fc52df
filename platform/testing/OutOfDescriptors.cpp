#include "platform/testing/OutOfDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform::testing {

OutOfDescriptors::OutOfDescriptors()
{
    if (::getrlimit(RLIMIT_NOFILE, &before_) != 0)
        return;
    // The kernel gives the lowest free number; none at or above the limit is given.
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (lowestFree < 0)
        return;
    ::close(lowestFree);
    rlimit none = before_;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    lowered_ = ::setrlimit(RLIMIT_NOFILE, &none) == 0;
}

OutOfDescriptors::~OutOfDescriptors()
{
    if (lowered_)
        ::setrlimit(RLIMIT_NOFILE, &before_);
}

} // namespace platform::testing
