/*
 * Shared helpers of the sample handlers. They wrap JSON in a Reply, read sample files as JSON,
 * escape text for HTML, fill "${Name}" places in pages, and cut list pages out of query
 * parameters. pageSpan turns the request's page index and size into a span, and slice copies that
 * span's items.
 */
#include "devserver/SampleReplies.h"

#include "devserver/SampleData.h"
#include "platform/foundation/Json.h"

namespace devserver::sample {

namespace {

// Upper bound of a requested page size. A larger size, like one below 1, is replaced by the
// caller's fallback size, which is itself not checked.
constexpr int kLargestSamplePageSize = 100;

} // namespace

int intFrom(const RecordedRequest& request, const std::string& name, int fallback)
{
    auto value = request.queryValue(name);
    // When the parameter is absent, the fallback is returned.
    return value ? platform::json::intValue(*value) : fallback;
}

Reply jsonReply(const nlohmann::json& value)
{
    Reply reply;
    reply.body = value.dump();
    return reply;
}

nlohmann::json readJson(const std::filesystem::path& file, const std::string& baseUrl)
{
    auto text = SampleData::readText(file, baseUrl);
    if (!text)
        return nullptr;
    // A file that is missing or does not parse both give null, so callers test for null and never
    // see an exception.
    return platform::json::parse(*text).value_or(nullptr);
}

std::string htmlText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string fillPage(const std::string& page, const std::map<std::string, std::string>& values)
{
    std::string out;
    std::size_t from = 0;
    // The search for the next place starts after the last one replaced, so a replaced value is
    // never scanned again.
    for (std::size_t at = page.find("${"); at != std::string::npos; at = page.find("${", at + 2)) {
        const std::size_t end = page.find('}', at + 2);
        // An unclosed "${" ends the scan, and the rest of the page is copied unchanged.
        if (end == std::string::npos)
            break;
        auto value = values.find(page.substr(at + 2, end - at - 2));
        // An unknown name is left in place, and the search resumes two characters on. In
        // "${a${X}", for example, the inner "${X}" is still replaced.
        if (value == values.end())
            continue;
        out.append(page, from, at - from);
        out += value->second;
        from = end + 1;
        // Set so that the next search, from `at + 2`, starts just past the '}'. For example,
        // "a${X}b" with X="1" gives at=1, end=4 and from=5, so the result is "a1b".
        at = end - 1;
    }
    out.append(page, from, std::string::npos);
    return out;
}

PageSpan pageSpan(const RecordedRequest& request, const char* indexName, const char* sizeName, int fallbackSize)
{
    int index = intFrom(request, indexName, 1);
    int size = intFrom(request, sizeName, fallbackSize);
    if (size < 1 || size > kLargestSamplePageSize)
        size = fallbackSize;
    if (index < 1)
        return {};
    // For example, index 3 with size 20 gives first 40 and size 20.
    return {static_cast<std::size_t>(index - 1) * static_cast<std::size_t>(size), static_cast<std::size_t>(size)};
}

nlohmann::json slice(const nlohmann::json& all, const RecordedRequest& request, const char* indexName,
                     const char* sizeName, int fallbackSize)
{
    return slice(all, pageSpan(request, indexName, sizeName, fallbackSize));
}

nlohmann::json slice(const nlohmann::json& all, PageSpan span)
{
    nlohmann::json items = nlohmann::json::array();
    if (all.is_array())
        for (auto i = span.first; i < all.size() && i < span.first + span.size; ++i)
            items.push_back(all[i]);
    return items;
}

} // namespace devserver::sample
