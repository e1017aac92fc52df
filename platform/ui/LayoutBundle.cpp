/*
 * Keeps a process-wide map from layout name to builder, and registering a name again replaces its
 * builder. load() runs the builder, passing the owner through only when its type matches the type
 * the builder was registered with. It then calls awakeFromNib on every view in the result,
 * children before parents.
 */
#include "platform/ui/LayoutBundle.h"

#include <map>
#include <optional>

#include "platform/ui/View.h"

namespace platform {

namespace {
struct Entry {
    // Empty for builders registered without an owner type; such a builder is never passed an
    // owner.
    std::optional<std::type_index> ownerType;
    std::function<LayoutBundle::Objects(void*)> builder;
};
std::map<std::string, Entry>& layouts()
{
    // A function-local static, so registrations made during static initialisation find the map
    // already built.
    static std::map<std::string, Entry> all;
    return all;
}

void awake(const std::shared_ptr<View>& view)
{
    if (!view)
        return;
    auto children = view->subviews();
    // The walk goes over a copy of the subviews, and children wake before their parent.
    for (auto& child : children)
        awake(child);
    view->awakeFromNib();
}
} // namespace

void LayoutBundle::registerErased(const std::string& name, std::type_index ownerType,
                                  std::function<Objects(void*)> builder)
{
    layouts()[name] = Entry{ownerType, std::move(builder)};
}

void LayoutBundle::registerLayout(const std::string& name, std::function<Objects()> builder)
{
    layouts()[name] = Entry{std::nullopt, [builder = std::move(builder)](void*) { return builder(); }};
}

LayoutBundle::Objects LayoutBundle::loadErased(const std::string& name, std::type_index ownerType, void* owner)
{
    auto it = layouts().find(name);
    if (it == layouts().end())
        return {};
    // Copy: a builder may register or load other layouts.
    Entry entry = it->second;
    void* given = entry.ownerType && *entry.ownerType == ownerType ? owner : nullptr;
    Objects objects = entry.builder(given);
    for (auto& object : objects)
        awake(object);
    return objects;
}

LayoutBundle::Objects LayoutBundle::load(const std::string& name)
{
    return loadErased(name, std::type_index(typeid(void)), nullptr);
}

bool LayoutBundle::hasLayout(const std::string& name) { return layouts().count(name) > 0; }

} // namespace platform
