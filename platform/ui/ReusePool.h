#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The views a list has put aside for reuse, by reuse identifier, and the
// factories registered for identifiers. Tables and collections keep one each, so
// that scrolling through many rows makes only as many views as are on screen.
template <class T>
class ReusePool {
public:
    using Factory = std::function<std::shared_ptr<T>()>;

    void registerFactory(const std::string& identifier, Factory factory)
    {
        factories_[identifier] = std::move(factory);
    }
    std::shared_ptr<T> make(const std::string& identifier) const
    {
        auto it = factories_.find(identifier);
        return it == factories_.end() ? nullptr : it->second();
    }

    // Views without an identifier cannot be asked for again, so they are let go.
    void put(const std::string& identifier, std::shared_ptr<T> view)
    {
        if (!identifier.empty() && view)
            queues_[identifier].push_back(std::move(view));
    }
    std::shared_ptr<T> take(const std::string& identifier)
    {
        auto it = queues_.find(identifier);
        if (it == queues_.end() || it->second.empty())
            return nullptr;
        auto view = std::move(it->second.back());
        it->second.pop_back();
        return view;
    }

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<T>>> queues_;
};

} // namespace platform
