/*
 * Each observer is an entry sharing a bool flag with its ObserverToken. Removal only clears the
 * flag, and dead entries are swept out when a new observer is added. Posting copies the matching
 * live entries first and checks each flag again just before calling. Handlers are held by
 * shared_ptr, so a copied entry still reaches its handler even if the original entry is erased
 * during delivery.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace platform {

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept
{
    if (this != &other) {
        // The token's own observation ends before it takes the other's; the moved-from token is
        // left holding nothing.
        remove();
        alive_ = std::move(other.alive_);
    }
    return *this;
}

ObserverToken::~ObserverToken() { remove(); }

void ObserverToken::remove()
{
    // The flag is cleared rather than the entry erased, since a token holds no pointer to its
    // center.
    if (alive_)
        *alive_ = false;
    alive_.reset();
}

bool ObserverToken::active() const { return alive_ && *alive_; }

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

ObserverToken NotificationCenter::addObserver(const std::string& name, Handler handler)
{
    // Dead entries are dropped only here, so removed observers linger until the next addObserver()
    // or reset().
    std::erase_if(entries_, [](const Entry& e) { return !*e.alive; });
    auto alive = std::make_shared<bool>(true);
    entries_.push_back({name, alive, std::make_shared<Handler>(std::move(handler))});
    return ObserverToken(alive);
}

void NotificationCenter::post(const std::string& name, std::any object, nlohmann::json userInfo)
{
    post(Notification{name, std::move(object), std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification)
{
    // Observers may add or remove observers while being told; deliver to those
    // registered when the post began that are still registered when their turn comes.
    std::vector<Entry> targets;
    for (const auto& e : entries_)
        if (e.name == notification.name && *e.alive)
            targets.push_back(e);
    for (const auto& e : targets)
        if (*e.alive)
            (*e.handler)(notification);
}

std::size_t NotificationCenter::observerCount(const std::string& name) const
{
    return std::count_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.name == name && *e.alive; });
}

void NotificationCenter::reset()
{
    // Flags are cleared before the entries go, so tokens held elsewhere report inactive.
    for (auto& e : entries_)
        *e.alive = false;
    entries_.clear();
}

} // namespace platform
