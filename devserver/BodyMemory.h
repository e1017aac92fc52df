#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "devserver/ByteBudget.h"

namespace devserver {

// The memory one request body holds as its bytes come, within the budget
// every body and reply in flight shares. Room is made as bytes arrive, never
// for what a head or a size line declares, so a client that declares 40 MiB
// and sends a little holds a little; and what is counted is what was
// allocated, the room made past the bytes too. The first kFreeBytes of a body
// are never counted: a request the app sends (every one but an avatar's or a
// tip's upload is far smaller) is taken whatever others hold, and since each
// connection has one body at a time, what bodies hold uncounted is at most
// kFreeBytes a connection. Not thread-safe: a body is read by one thread at a
// time.
class BodyMemory {
public:
    static constexpr std::size_t kFreeBytes = 128 * 1024;

    explicit BodyMemory(ByteBudget& budget)
        : budget_(budget)
    {
    }
    ~BodyMemory() { release(); }
    BodyMemory(const BodyMemory&) = delete;
    BodyMemory& operator=(const BodyMemory&) = delete;

    // Makes room in `body` for `more` bytes, growing it ahead (twice its
    // capacity at a time, never past `most`), and counts what it then holds
    // past kFreeBytes; false, growing nothing, when the budget cannot hold it.
    bool makeRoom(std::string& body, std::size_t more, std::size_t most)
    {
        const std::size_t needed = body.size() + more;
        if (needed <= body.capacity())
            return true;
        std::size_t target = std::max(needed, std::min(most, body.capacity() * 2));
        // Room past half of what it may hold is room for all of it: a large
        // body is copied once more at most, and holds its count steady from there.
        if (target > most / 2)
            target = std::max(needed, most);
        const std::size_t counted = target > kFreeBytes ? target - kFreeBytes : 0;
        if (counted > counted_) {
            if (!budget_.take(counted - counted_))
                return false;
            counted_ = counted;
        }
        // Grown into a string of its own, which the library allocates at the
        // size asked: reserve() on the body itself would round a growth of
        // less than twice up to twice its capacity, past what was counted.
        std::string grown;
        grown.reserve(target);
        grown.append(body);
        body.swap(grown);
        return true;
    }

    // Gives back what the body counted, once its bytes are gone.
    void release()
    {
        budget_.give(counted_);
        counted_ = 0;
    }

    std::size_t counted() const { return counted_; }

private:
    ByteBudget& budget_;
    std::size_t counted_ = 0;
};

} // namespace devserver
