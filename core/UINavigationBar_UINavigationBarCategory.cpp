#include "core/UINavigationBar_UINavigationBarCategory.h"

#include "platform/graphics/Image.h"
#include "platform/ui/NavigationBar.h"

namespace UINavigationBar_UINavigationBarCategory {

std::shared_ptr<platform::Image> barBackground(const platform::NavigationBar&)
{
    return nullptr;
}

} // namespace UINavigationBar_UINavigationBarCategory
