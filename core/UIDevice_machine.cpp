/*
 * Passes the platform's hardware model identifier through unchanged.
 */
#include "core/UIDevice_machine.h"

#include "platform/ui/Device.h"

namespace UIDevice_machine {

std::string machine()
{
    return platform::Device::machineModel();
}

} // namespace UIDevice_machine
