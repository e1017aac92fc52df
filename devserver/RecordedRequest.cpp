/*
 * Finds the first matching query parameter, form field or header of a recorded request, with
 * headers matched without regard to case. It also estimates the request's memory: its own size
 * plus the heap blocks held by its strings, vectors and received body, each block with a fixed
 * allocator overhead.
 */
#include "devserver/RecordedRequest.h"

#include <algorithm>
#include <cctype>

namespace devserver {

namespace {
std::optional<std::string> firstValue(const RecordedRequest::Pairs& pairs, const std::string& name,
                                      bool ignoreCase)
{
    auto same = [&](const std::string& key) {
        if (!ignoreCase)
            return key == name;
        // The four-iterator equal() also requires the same length, so "Host" does not match
        // "Hostname".
        return std::equal(key.begin(), key.end(), name.begin(), name.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    for (const auto& [key, value] : pairs)
        if (same(key))
            return value;
    return std::nullopt;
}
} // namespace

std::optional<std::string> RecordedRequest::queryValue(const std::string& name) const
{
    return firstValue(queryParams, name, false);
}

std::optional<std::string> RecordedRequest::formValue(const std::string& name) const
{
    return firstValue(formFields, name, false);
}

std::optional<std::string> RecordedRequest::header(const std::string& name) const
{
    return firstValue(headers, name, true);
}

namespace {

// What the allocator adds to each block it hands out, as glibc's malloc does.
constexpr std::size_t kBlockOverhead = 16;

// The heap block of a text too long to be held inside its string.
std::size_t heapBytes(const std::string& text)
{
    const char* inside = reinterpret_cast<const char*>(&text);
    // A string whose data lies inside the string object itself owns no heap block, and comparing
    // addresses tells the two cases apart.
    if (text.data() >= inside && text.data() < inside + sizeof text)
        return 0;
    // A heap text counts its capacity plus the terminating byte plus the overhead, so a capacity
    // of 30 counts 47.
    return text.capacity() + 1 + kBlockOverhead;
}

template <typename T>
std::size_t blockBytes(const std::vector<T>& items)
{
    // A vector with no capacity has no block; otherwise its capacity, not its size, is counted.
    return items.capacity() == 0 ? 0 : items.capacity() * sizeof(T) + kBlockOverhead;
}

std::size_t heapBytes(const RecordedRequest::Pairs& pairs)
{
    std::size_t total = blockBytes(pairs);
    for (const auto& [name, value] : pairs)
        total += heapBytes(name) + heapBytes(value);
    return total;
}

} // namespace

std::size_t RecordedRequest::bytes() const
{
    std::size_t total = sizeof(RecordedRequest) + heapBytes(method) + heapBytes(path) + heapBytes(query)
                        + heapBytes(queryParams) + heapBytes(formFields) + heapBytes(headers) + blockBytes(files)
                        + (received.memoryBytes() > 0 ? received.memoryBytes() + kBlockOverhead : 0);
    for (const auto& file : files)
        total += heapBytes(file.field) + heapBytes(file.fileName) + heapBytes(file.contentType);
    return total;
}

} // namespace devserver
