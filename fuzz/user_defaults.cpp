// The user-defaults file of the app's home, as a launch reads it. A file that
// cannot be read is set aside; one that can reads back the same after the app
// writes it again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "fuzz/FuzzCheck.h"
#include "platform/foundation/AppPaths.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// The run's own home, memory-backed where there is such a folder (every input
// writes the file), and removed as the run ends.
class FuzzHome {
public:
    FuzzHome()
    {
        const std::filesystem::path shm = "/dev/shm";
        const auto base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        folder_ = base / ("quelmora-fuzz-defaults-" + std::to_string(getpid()));
        platform::AppPaths::setHome(folder_);
    }
    ~FuzzHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    FuzzHome(const FuzzHome&) = delete;
    FuzzHome& operator=(const FuzzHome&) = delete;

private:
    std::filesystem::path folder_;
};

std::filesystem::path preferencesFile()
{
    static const FuzzHome home;
    static const std::filesystem::path file = platform::AppPaths::preferences() / "defaults.json";
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = preferencesFile();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    auto& defaults = platform::UserDefaults::standard();
    defaults.reload();
    // A file that could not be read was set aside; the next run's must be the first.
    auto aside = file;
    aside += ".corrupt-1";
    std::filesystem::remove(aside);
    const auto keys = defaults.keys();
    nlohmann::json values = nlohmann::json::object();
    for (const auto& key : keys) {
        values[key] = defaults.object(key);
        (void)defaults.stringForKey(key);
        (void)defaults.integerForKey(key);
        (void)defaults.doubleForKey(key);
        (void)defaults.boolForKey(key);
        (void)defaults.dataForKey(key);
    }
    constexpr const char* kProbe = "quelmora.fuzz.probe";
    if (keys.empty() || values.contains(kProbe))
        return 0;
    // A change makes the app write the whole file; the next launch reads it back.
    defaults.setString(kProbe, "written");
    defaults.removeObject(kProbe);
    FUZZ_CHECK(defaults.synchronize());
    defaults.reload();
    FUZZ_CHECK(defaults.keys() == keys);
    for (const auto& key : keys)
        FUZZ_CHECK(defaults.object(key) == values[key]);
    return 0;
}
