#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/LayoutBundle.h"

// The mall's layouts are built in code; each view that comes from one
// registers its builder on first use and takes its object from the layout.
namespace MallLayout {

enum class Pick { First, Last };

// The object of class T that layout `name` holds first or last, registering
// `build` for the name when the bundle has no layout of it yet. Null only when
// the layout holds no such object.
template <class T>
std::shared_ptr<T> load(const std::string& name, platform::LayoutBundle::Objects (*build)(), Pick pick = Pick::First)
{
    if (!platform::LayoutBundle::hasLayout(name))
        platform::LayoutBundle::registerLayout(name, std::function<platform::LayoutBundle::Objects()>(build));
    auto objects = platform::LayoutBundle::load(name);
    if (objects.empty())
        return nullptr;
    return std::dynamic_pointer_cast<T>(pick == Pick::First ? objects.front() : objects.back());
}

} // namespace MallLayout
