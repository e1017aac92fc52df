#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "devserver/Reply.h"

namespace devserver {

// The sample replies of a data folder (see devserver/data/README.md):
// `routes.json` maps "METHOD /path" or "/path" to a reply file of the folder,
// and files under `static/` are served as they are, by path, for GET.
class SampleData {
public:
    // Reads the route table of `folder`; throws std::runtime_error when it is
    // missing or not a JSON object of texts.
    static SampleData load(const std::filesystem::path& folder);

    std::optional<Reply> find(const std::string& method, const std::string& path) const;

    // The content type a file is served with, from its extension.
    static std::string contentTypeFor(const std::filesystem::path& file);

private:
    std::optional<Reply> fileReply(const std::filesystem::path& file) const;

    std::filesystem::path folder_;
    std::map<std::string, std::string> routes_;
};

} // namespace devserver
