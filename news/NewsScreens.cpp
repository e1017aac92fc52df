#include "news/NewsScreens.h"

#include <memory>

#include "core/ScreenFactory.h"
#include "news/MainClassViewController.h"

void NewsScreens::registerAll()
{
    ScreenFactory::registerScreen("MainClassViewController",
                                  [] { return std::make_shared<MainClassViewController>(); });
}
