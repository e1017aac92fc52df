/*
 * Answers requests from a data folder: load reads routes.json into a key-to-file table, fileFor
 * picks the file for a request, and find and has build on that choice. fileReply reads that file
 * and labels it with contentTypeFor. Text types go through readText so "${BaseUrl}" is filled in,
 * and other types are read as raw bytes. A route whose file is missing or unreadable yields no
 * reply rather than an error.
 */
#include "devserver/SampleData.h"

#include <cctype>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/foundation/AtomicFile.h"

namespace devserver {

SampleData SampleData::load(const std::filesystem::path& folder)
{
    SampleData data;
    data.folder_ = folder;
    std::ifstream in(folder / "routes.json");
    if (!in)
        throw std::runtime_error("no routes.json in " + folder.string());
    // Parsing without exceptions turns malformed JSON into a discarded value, which fails the
    // object check below, so malformed and non-object tables throw the same way.
    auto table = nlohmann::json::parse(in, nullptr, false);
    if (!table.is_object())
        throw std::runtime_error(folder.string() + "/routes.json is not a JSON object");
    for (const auto& [key, file] : table.items()) {
        if (!file.is_string())
            throw std::runtime_error("route \"" + key + "\" does not name a file");
        data.routes_[key] = file.get<std::string>();
    }
    return data;
}

std::optional<std::filesystem::path> SampleData::fileFor(const std::string& method, const std::string& path) const
{
    // An exact "METHOD /path" route wins over a bare "/path" route, which answers any method.
    for (const auto& key : {method + " " + path, path}) {
        if (auto route = routes_.find(key); route != routes_.end())
            return folder_ / route->second;
    }
    // Without a route, only GET and HEAD may fall through to static files.
    if (method != "GET" && method != "HEAD")
        return std::nullopt;
    // The request path comes from outside: only plain relative paths that stay
    // inside static/ are served.
    auto relative = std::filesystem::path(path).relative_path().lexically_normal();
    // For example "/img/a.png" becomes static/img/a.png, while "/a/../../x" normalizes to "../x"
    // and "/" to an empty path, and both are refused.
    if (relative.empty() || *relative.begin() == ".." || relative.has_root_path())
        return std::nullopt;
    return folder_ / "static" / relative;
}

std::optional<Reply> SampleData::find(const std::string& method, const std::string& path,
                                      const std::string& baseUrl) const
{
    auto file = fileFor(method, path);
    return file ? fileReply(*file, baseUrl) : std::nullopt;
}

bool SampleData::has(const std::string& method, const std::string& path) const
{
    auto file = fileFor(method, path);
    std::error_code error;
    // The error_code overload makes a missing or inaccessible path read as false instead of
    // throwing.
    return file && std::filesystem::is_regular_file(*file, error);
}

std::optional<Reply> SampleData::fileReply(const std::filesystem::path& file, const std::string& baseUrl)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    Reply reply;
    reply.contentType = contentTypeFor(file);
    // Only types with a utf-8 charset count as text, so images and unknown extensions are sent
    // byte for byte, their placeholders untouched.
    bool text = reply.contentType.ends_with("charset=utf-8");
    std::optional<std::string> body = text ? readText(file, baseUrl) : platform::AtomicFile::read(file);
    if (!body)
        return std::nullopt;
    reply.body = std::move(*body);
    return reply;
}

std::optional<std::string> SampleData::readText(const std::filesystem::path& file, const std::string& baseUrl,
                                               std::error_code* failure)
{
    auto text = platform::AtomicFile::read(file, failure);
    if (!text)
        return std::nullopt;
    static const std::string placeholder = "${BaseUrl}";
    for (auto at = text->find(placeholder); at != std::string::npos; at = text->find(placeholder, at + baseUrl.size()))
        text->replace(at, placeholder.size(), baseUrl);
    return text;
}

std::string SampleData::contentTypeFor(const std::filesystem::path& file)
{
    static const std::map<std::string, std::string> types = {
        {".json", "application/json; charset=utf-8"},
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".js", "application/javascript; charset=utf-8"},
        {".xml", "application/xml; charset=utf-8"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".zip", "application/zip"},
    };
    std::string extension = file.extension().string();
    // Lowercased so ".PNG" matches ".png"; the unsigned char cast keeps tolower defined for bytes
    // above 127.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto type = types.find(extension);
    return type == types.end() ? "application/octet-stream" : type->second;
}

} // namespace devserver
