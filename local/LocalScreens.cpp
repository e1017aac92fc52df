#include "local/LocalScreens.h"

#include <memory>

#include "core/ScreenFactory.h"
#include "local/FoundViewController.h"
#include "local/ServiceClassifyViewController.h"

void LocalScreens::registerAll()
{
    ScreenFactory::registerScreen("ServiceClassifyViewController",
                                  [] { return std::make_shared<ServiceClassifyViewController>(); });
    ScreenFactory::registerScreen("FoundViewController", [] { return std::make_shared<FoundViewController>(); });
}
