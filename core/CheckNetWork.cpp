/*
 * Answers whether the configured probe host is reachable by any route.
 */
#include "core/CheckNetWork.h"

#include "core/ConnectionManager.h"
#include "platform/net/Reachability.h"

bool CheckNetWork::isExistenceNetWork()
{
    return ConnectionManager::checkNetwork() != platform::Reachability::kNotReachable;
}
