#include "user/UserScreens.h"

#include <memory>

#include "core/ScreenFactory.h"
#include "user/MineViewController.h"

void UserScreens::registerAll()
{
    ScreenFactory::registerScreen("MineViewController", [] { return std::make_shared<MineViewController>(); });
}
