/*
 * Keeps a registry from class name to maker; make calls the registered maker for each new screen.
 */
#include "core/ScreenFactory.h"

#include <map>
#include <stdexcept>

#include "platform/ui/ViewController.h"

namespace {
std::map<std::string, ScreenFactory::Maker>& makers()
{
    // A function-local map is built on first use, so registrations made during start-up never meet
    // an unbuilt map.
    static std::map<std::string, ScreenFactory::Maker> registered;
    return registered;
}
} // namespace

void ScreenFactory::registerScreen(const std::string& className, Maker maker)
{
    makers()[className] = std::move(maker);
}

bool ScreenFactory::isRegistered(const std::string& className)
{
    return makers().count(className) > 0;
}

std::vector<std::string> ScreenFactory::registeredClassNames()
{
    std::vector<std::string> names;
    // The map is ordered by key, so the names come out sorted.
    for (const auto& [name, maker] : makers())
        names.push_back(name);
    return names;
}

std::shared_ptr<platform::ViewController> ScreenFactory::make(const std::string& className)
{
    auto found = makers().find(className);
    if (found == makers().end())
        throw std::logic_error("no screen registered as " + className);
    return found->second();
}
