#include "mall/MallScreens.h"

#include <memory>

#include "core/ScreenFactory.h"
#include "mall/DuzedudaZozaCViewController.h"

void MallScreens::registerAll()
{
    ScreenFactory::registerScreen("DuzedudaZozaCViewController",
                                  [] { return std::make_shared<DuzedudaZozaCViewController>(); });
}
