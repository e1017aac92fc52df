#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/RecordedRequest.h"
#include "devserver/Reply.h"

// Helpers of the sample handlers: JSON replies, sample files and pages of lists.
namespace devserver::sample {

Reply jsonReply(const nlohmann::json& value);

// The integer value of a query parameter, or `fallback` without one.
int intFrom(const RecordedRequest& request, const std::string& name, int fallback);

// A sample file's JSON value, with the server's address filled in; null when
// the file is missing or is not JSON.
nlohmann::json readJson(const std::filesystem::path& file, const std::string& baseUrl);

// A text as the content of an HTML element or a quoted attribute: & < > " '
// become references, so that sample or client text never adds markup.
std::string htmlText(const std::string& text);
// The page with each "${Name}" place whose name `values` holds replaced by its
// value as given (the caller escapes it), in one pass over the page: a value
// that itself holds "${...}" stays as it is. Other places (and "${BaseUrl}",
// which reading the page filled) stay too.
std::string fillPage(const std::string& page, const std::map<std::string, std::string>& values);
// Where a page lies in its list: its first item's place (from 0) and how many
// items it holds.
struct PageSpan {
    std::size_t first = 0;
    std::size_t size = 0;
};
// Page `index` (counted from 1) of `size` items, read from the request's
// parameters of those names; a size out of range counts as `fallbackSize`,
// and an index below 1 is a page of nothing.
PageSpan pageSpan(const RecordedRequest& request, const char* indexName, const char* sizeName, int fallbackSize);
// The items of `all` on that page.
nlohmann::json slice(const nlohmann::json& all, const RecordedRequest& request, const char* indexName,
                     const char* sizeName, int fallbackSize);
nlohmann::json slice(const nlohmann::json& all, PageSpan span);

} // namespace devserver::sample
