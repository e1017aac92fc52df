#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// What a folder of cached files holds, kept beside it so that a write never
// lists the folder: each file's name and bytes, the most recently used first,
// and their sum. It touches no file: its owner writes, reads and removes them,
// and says so here. Not thread-safe.
class DiskCacheIndex {
public:
    // A file written (anew or over an older one of its name): now the most recent.
    void add(const std::string& name, std::uintmax_t bytes);
    // A file read: the most recent from now on. A name not held is left alone.
    void use(const std::string& name);
    void remove(const std::string& name);
    void clear();

    // Takes the least recently used files out, as many as it needs for the
    // rest to fit in `limit` bytes, and gives their names, the oldest first,
    // for the owner to remove.
    std::vector<std::string> takeBeyond(std::uintmax_t limit);

    std::uintmax_t bytes() const { return bytes_; }
    std::size_t count() const { return files_.size(); }

private:
    struct File {
        std::string name;
        std::uintmax_t bytes = 0;
    };
    std::list<File> recency_; // most recent first
    std::unordered_map<std::string, std::list<File>::iterator> files_;
    std::uintmax_t bytes_ = 0;
};

} // namespace platform
