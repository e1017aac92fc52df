#include "core/CommonInstance.h"

#include "platform/foundation/Json.h"

namespace {
std::unique_ptr<CommonInstance>& sharedInstance()
{
    static std::unique_ptr<CommonInstance> instance;
    return instance;
}
} // namespace

CommonInstance& CommonInstance::instance()
{
    auto& shared = sharedInstance();
    if (!shared)
        shared = std::make_unique<CommonInstance>();
    return *shared;
}

void CommonInstance::reset()
{
    sharedInstance().reset();
}

bool CommonInstance::loginFirstMode() const
{
    return platform::json::intValue(isLoginFirst) == 1;
}
