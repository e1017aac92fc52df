#include "platform/net/NetSettings.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<double> scale{1.0};
}

double NetSettings::timeoutScale()
{
    return scale.load();
}

void NetSettings::setTimeoutScale(double value)
{
    scale.store(value > 0 ? value : 1.0);
}

} // namespace platform
