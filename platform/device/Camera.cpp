/*
 * Holds the process-wide camera flag in an atomic bool that starts out true.
 */
#include "platform/device/Camera.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> available{true};
}

bool Camera::isAvailable()
{
    return available.load();
}

void Camera::setAvailable(bool value)
{
    available.store(value);
}

} // namespace platform
