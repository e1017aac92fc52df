#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "devserver/ByteBudget.h"

namespace devserver {

// One request's body as the door reads it, held where its size says: a body
// within kInMemoryBytes in memory, a larger one in a temporary file of its
// own in the system's temporary folder, unlinked from its creation (no name,
// so nothing is left behind whatever ends the process), as nginx writes a
// body past its buffer. Memory never holds more of a body than kInMemoryBytes
// (a file's bytes wait there until a write's worth has come), so a large
// upload costs the process that much memory, not its size.
//
// A file's bytes are counted against `disk`, a budget every body on disk
// shares, as they are written, never from what a head declares; they are
// given back when the last copy of the body goes (a kept request may hold it
// after its connection has moved on). A write the budget cannot hold is
// Full, a file that cannot be made or written (no descriptor, no space)
// Failed: either ends the request, never the process.
//
// Once whole, seal() maps a file read-only, so that bytes() is one view of
// the body however it was held, and a reader takes it in one pass, parts of
// it without copying them.
//
// Copies share the same bytes. A body is written by one thread before any
// copy is made (the door reads it whole before a handler sees it) and only
// read after; the budget is thread-safe.
class RequestBody {
public:
    static constexpr std::size_t kInMemoryBytes = 128 * 1024;

    enum class Taken { Yes, Full, Failed };

    // An empty body, which holds nothing.
    RequestBody() = default;
    explicit RequestBody(std::shared_ptr<ByteBudget> disk);

    // Adds bytes to the end of the body, in memory or through to its file.
    Taken append(std::string_view bytes);
    // Ends the body's writing: its last bytes written and its file mapped;
    // false when it cannot be mapped.
    bool seal();

    // The body's bytes: whole once sealed.
    std::string_view bytes() const;
    std::size_t size() const;
    // What it holds of the process's memory, and of the disk.
    std::size_t memoryBytes() const;
    std::size_t diskBytes() const;

private:
    class Storage;

    std::shared_ptr<ByteBudget> disk_;
    std::shared_ptr<Storage> storage_;
};

} // namespace devserver
