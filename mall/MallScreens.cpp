#include "mall/MallScreens.h"

#include <memory>

#include "core/ScreenFactory.h"
#include "mall/DuzedudaZozaCViewController.h"
#include "platform/ui/CollectionViewFlowLayout.h"

void MallScreens::registerAll()
{
    ScreenFactory::registerScreen("DuzedudaZozaCViewController",
                                  [] {
                                      return std::make_shared<DuzedudaZozaCViewController>(
                                          std::make_shared<platform::CollectionViewFlowLayout>());
                                  });
}
