/*
 * Registers three mall screens with ScreenFactory, each as a lambda that builds a new instance on
 * every call. The collection screen gets its own new flow layout each time.
 */
#include "mall/MallScreens.h"

#include <memory>

#include "core/ScreenFactory.h"
#include "mall/DuzedudaZozaCViewController.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/DuzedudaZozaShopsDetailViewController.h"
#include "platform/ui/CollectionViewFlowLayout.h"

void MallScreens::registerAll()
{
    // The registered name is the text the core later asks for, so renaming a class here without
    // its callers breaks that lookup.
    ScreenFactory::registerScreen("DuzedudaZozaCViewController",
                                  [] {
                                      return std::make_shared<DuzedudaZozaCViewController>(
                                          std::make_shared<platform::CollectionViewFlowLayout>());
                                  });
    // The user's comments open a commented shop or goods through MallPageScreen.
    ScreenFactory::registerScreen("DuzedudaZozaShopsDetailViewController",
                                  [] { return std::make_shared<DuzedudaZozaShopsDetailViewController>(); });
    ScreenFactory::registerScreen("DuzedudaZozaGoodsDetailViewController",
                                  [] { return std::make_shared<DuzedudaZozaGoodsDetailViewController>(); });
}
