#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "devserver/Reply.h"

namespace devserver {

// The sample replies of a data folder (see devserver/data/README.md):
// `routes.json` maps "METHOD /path" or "/path" to a reply file of the folder,
// and files under `static/` are served, by path, for GET. Text files may name
// the server they are served by as "${BaseUrl}" (its address, without a
// trailing "/"), since its port is only known once it runs.
class SampleData {
public:
    // Reads the route table of `folder`; throws std::runtime_error when it is
    // missing or not a JSON object of texts.
    static SampleData load(const std::filesystem::path& folder);

    // The reply for a request to the server at `baseUrl`, or nothing.
    std::optional<Reply> find(const std::string& method, const std::string& path,
                              const std::string& baseUrl) const;

    // Whether find() has a route or a file for the request, the file unread.
    bool has(const std::string& method, const std::string& path) const;

    // The text of `file` with every "${BaseUrl}" replaced by `baseUrl`;
    // nothing when it cannot be read, and `failure` then says why, as
    // platform::AtomicFile::read does.
    static std::optional<std::string> readText(const std::filesystem::path& file, const std::string& baseUrl,
                                               std::error_code* failure = nullptr);

    // The content type a file is served with, from its extension.
    static std::string contentTypeFor(const std::filesystem::path& file);

private:
    // The file that answers the request, which may not exist.
    std::optional<std::filesystem::path> fileFor(const std::string& method, const std::string& path) const;
    static std::optional<Reply> fileReply(const std::filesystem::path& file, const std::string& baseUrl);

    std::filesystem::path folder_;
    std::map<std::string, std::string> routes_;
};

} // namespace devserver
