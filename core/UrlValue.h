#pragma once

#include <optional>
#include <string>
#include <string_view>

// How a value that came from a server reply or a link (an id, a type, a
// title) goes into an address the app builds, so that it can never add a
// parameter, start a fragment or change the path: into a query escaped as one
// query value, into a path only when it is digits. An address built this way
// is already escaped; request it with
// ConnectionManager::getFormDataRequestOfEscapedUrl, which does not escape
// those escapes again.
class UrlValue {
public:
    // The value escaped as one query value ("5&a=1#" is "5%26a%3D1%23").
    static std::string inQuery(std::string_view value);
    // The value when it is one or more ASCII digits; nothing otherwise.
    static std::optional<std::string> inPath(std::string_view value);
};
