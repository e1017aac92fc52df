#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace platform {

class View;

// Named layouts, standing for the screen and cell layout files of the app's
// bundle. A screen's own folder registers a builder per layout name at start-up;
// the builder makes the layout's top-level views in their order and sets the
// owner's outlets. load() returns those views after running awakeFromNib on
// every view they contain, so the index a screen asks for is the index it gets.
class LayoutBundle {
public:
    using Objects = std::vector<std::shared_ptr<View>>;

    // `builder` gets the owner given to load(), or null when load() was given none
    // or an owner of another type.
    template <class Owner>
    static void registerLayout(const std::string& name, std::function<Objects(Owner* owner)> builder)
    {
        registerErased(name, std::type_index(typeid(Owner)),
                       [builder = std::move(builder)](void* owner) { return builder(static_cast<Owner*>(owner)); });
    }
    static void registerLayout(const std::string& name, std::function<Objects()> builder);

    // A layout the bundle lacks gives no objects.
    template <class Owner>
    static Objects load(const std::string& name, Owner* owner)
    {
        return loadErased(name, std::type_index(typeid(Owner)), owner);
    }
    static Objects load(const std::string& name);

    static bool hasLayout(const std::string& name);

private:
    static void registerErased(const std::string& name, std::type_index ownerType,
                               std::function<Objects(void*)> builder);
    static Objects loadErased(const std::string& name, std::type_index ownerType, void* owner);
};

} // namespace platform
