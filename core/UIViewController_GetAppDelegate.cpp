/*
 * Gives any screen the application delegate that ConnectionManager keeps, with no lookup of its
 * own.
 */
#include "core/UIViewController_GetAppDelegate.h"

#include "core/ConnectionManager.h"
#include "core/RQAppDelegate.h"

namespace UIViewController_GetAppDelegate {

std::shared_ptr<RQAppDelegate> getAppDelegate()
{
    return ConnectionManager::getAppDelegate();
}

} // namespace UIViewController_GetAppDelegate
