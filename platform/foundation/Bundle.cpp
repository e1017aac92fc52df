#include "platform/foundation/Bundle.h"

#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/foundation/AppPaths.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"

namespace platform {

namespace {

std::string expandSettings(const std::string& text)
{
    std::string out;
    std::size_t start = 0;
    while (true) {
        std::size_t open = text.find("${", start);
        std::size_t close = open == std::string::npos ? open : text.find('}', open);
        if (close == std::string::npos) {
            out.append(text, start);
            return out;
        }
        out.append(text, start, open - start);
        out += Settings::value(std::string_view(text).substr(open + 2, close - open - 2));
        start = close + 1;
    }
}

} // namespace

std::filesystem::path Bundle::pathForResource(std::string_view name, std::string_view type)
{
    std::string fileName(name);
    if (!type.empty())
        fileName += "." + std::string(type);
    std::filesystem::path path = AppPaths::resources() / fileName;
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::filesystem::path();
}

std::string Bundle::localizedString(std::string_view key)
{
    // The table is read once per bundle folder; a test that points the bundle
    // elsewhere gets that folder's table. A read that failed (the process out
    // of descriptors for a moment) is not kept, so the next text reads the
    // table again rather than every text of the run showing its key; a file
    // read whole but unusable is kept as an empty table.
    static std::mutex mutex;
    static std::filesystem::path tableFolder;
    static nlohmann::json table;

    std::lock_guard lock(mutex);
    std::filesystem::path folder = AppPaths::resources();
    if (folder != tableFolder || table.is_null()) {
        std::optional<std::string> text = AtomicFile::read(folder / "Localizable.json");
        std::optional<nlohmann::json> parsed = text ? json::parse(*text) : std::nullopt;
        if (!text)
            table = nullptr;
        else
            table = parsed && parsed->is_object() ? std::move(*parsed) : nlohmann::json::object();
        tableFolder = folder;
    }
    const nlohmann::json& value = json::member(table, key);
    return value.is_string() ? expandSettings(value.get<std::string>()) : std::string(key);
}

} // namespace platform
