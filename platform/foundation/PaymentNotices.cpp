/*
 * Keeps every listening receiver in one process-wide map under a mutex, keyed by an id each
 * Listening draws from a counter. The id is all a Listening holds, so its destructor erases
 * exactly its own receiver. paid() copies the receivers under the lock and calls them in id order,
 * which is the order they started listening.
 */
#include "platform/foundation/PaymentNotices.h"

#include <map>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Receivers {
    std::mutex mutex;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, PaymentNotices::Receiver> byId;
};

Receivers& receivers()
{
    static Receivers kept;
    return kept;
}

} // namespace

PaymentNotices::Listening::Listening(Receiver receiver)
{
    auto& all = receivers();
    std::lock_guard lock(all.mutex);
    // Ids start at 1 and are never reused.
    id_ = all.nextId++;
    all.byId.emplace(id_, std::move(receiver));
}

PaymentNotices::Listening::~Listening()
{
    auto& all = receivers();
    std::lock_guard lock(all.mutex);
    all.byId.erase(id_);
}

void PaymentNotices::paid(const std::string& provider, const std::string& trade)
{
    // Called outside the lock, so that a receiver may stop listening meanwhile.
    std::vector<Receiver> listening;
    {
        auto& all = receivers();
        std::lock_guard lock(all.mutex);
        for (const auto& [id, receiver] : all.byId)
            listening.push_back(receiver);
    }
    // A receiver dropped after the copy was taken still hears this notice; empty receivers are
    // skipped.
    for (const auto& receiver : listening)
        if (receiver)
            receiver(provider, trade);
}

} // namespace platform
