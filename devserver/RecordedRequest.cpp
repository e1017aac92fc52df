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

std::size_t RecordedRequest::bytes() const
{
    auto pairBytes = [](const Pairs& pairs) {
        std::size_t total = 0;
        for (const auto& [name, value] : pairs)
            total += name.size() + value.size();
        return total;
    };
    std::size_t total = method.size() + path.size() + query.size() + body.size() + pairBytes(queryParams)
                        + pairBytes(formFields) + pairBytes(headers);
    for (const auto& file : files)
        total += file.field.size() + file.fileName.size() + file.contentType.size() + file.bytes.size();
    return total;
}

} // namespace devserver
