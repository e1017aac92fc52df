/*
 * Keeps cached files in a list ordered by recency, with a map from name to list node, so add, use
 * and remove find a file without a scan, and keeps a running byte total that takeBeyond trims from
 * the oldest end.
 */
#include "platform/net/DiskCacheIndex.h"

namespace platform {

void DiskCacheIndex::add(const std::string& name, std::uintmax_t bytes)
{
    // Dropping any older entry first keeps the total right: adding "a" at 10 bytes, then again at
    // 4, leaves 4, not 14.
    remove(name);
    recency_.push_front({name, bytes});
    files_[name] = recency_.begin();
    bytes_ += bytes;
}

void DiskCacheIndex::use(const std::string& name)
{
    // Splicing moves the node itself, so the map's stored iterator stays valid.
    if (auto it = files_.find(name); it != files_.end())
        recency_.splice(recency_.begin(), recency_, it->second);
}

void DiskCacheIndex::remove(const std::string& name)
{
    auto it = files_.find(name);
    if (it == files_.end())
        return;
    bytes_ -= it->second->bytes;
    recency_.erase(it->second);
    files_.erase(it);
}

void DiskCacheIndex::clear()
{
    recency_.clear();
    files_.clear();
    bytes_ = 0;
}

std::vector<std::string> DiskCacheIndex::takeBeyond(std::uintmax_t limit)
{
    std::vector<std::string> taken;
    while (bytes_ > limit && !recency_.empty()) {
        File& oldest = recency_.back();
        bytes_ -= oldest.bytes;
        // The map entry goes before the name is moved out, since it is looked up by that string.
        files_.erase(oldest.name);
        taken.push_back(std::move(oldest.name));
        recency_.pop_back();
    }
    return taken;
}

} // namespace platform
