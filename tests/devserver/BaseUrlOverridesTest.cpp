#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/BaseUrlOverrides.h"
#include "platform/foundation/AppPaths.h"
#include "platform/foundation/Settings.h"
#include "platform/testing/OutOfDescriptors.h"
#include "platform/testing/TempHome.h"

namespace {

TEST(BaseUrlOverridesTest, EveryAddressKeepsItsPathAndTakesTheServersHost)
{
    platform::Settings::setOverrides({
        {"Plain", "http://10.0.0.1:8080/webapi/"},
        {"Secure", "https://news.example.com/site?x=1"},
        {"Bare", "http://news.example.com"},
        {"Host", "www.example.com"},
        {"Number", 7},
    });
    auto overrides = devserver::BaseUrlOverrides::pointingAt("http://127.0.0.1:4321");
    platform::Settings::reset();

    EXPECT_EQ(overrides["Plain"], "http://127.0.0.1:4321/webapi/");
    EXPECT_EQ(overrides["Secure"], "http://127.0.0.1:4321/site?x=1");
    EXPECT_EQ(overrides["Bare"], "http://127.0.0.1:4321");
    EXPECT_FALSE(overrides.contains("Host"));
    EXPECT_FALSE(overrides.contains("Number"));
    EXPECT_EQ(overrides["CmsSiteBaseUrl"], "http://127.0.0.1:4321/site");
}

// The overrides are made once, at a start. A read of the settings file that
// fails there, the file missing or the process out of descriptors for a
// moment, is said, not answered with no overrides: the next read that passes
// would then give the app the file's own addresses, the outlet's servers.
TEST(BaseUrlOverridesTest, ASettingsFileNotReadIsSaidAndTheNextReadPointsEveryAddress)
{
    namespace fs = std::filesystem;
    platform::testing::TempHome home;
    const fs::path file = home.path() / "settings.json";
    const fs::path ownFile = platform::AppPaths::resources() / "settings.json";
    ::setenv("QUELMORA_RESOURCES", home.path().c_str(), 1);
    // The missing file first: its note on standard error is the first
    // written, as a sanitizer checks a stream through a pipe at its first use.
    for (bool outOfDescriptors : {false, true}) {
        SCOPED_TRACE(outOfDescriptors ? "out of descriptors" : "missing");
        platform::Settings::reset();
        if (outOfDescriptors) {
            fs::copy_file(ownFile, file);
            platform::testing::OutOfDescriptors none;
            ASSERT_TRUE(none.holds());
            EXPECT_THROW(devserver::BaseUrlOverrides::pointingAt("http://127.0.0.1:4321"), std::runtime_error);
        } else {
            EXPECT_THROW(devserver::BaseUrlOverrides::pointingAt("http://127.0.0.1:4321"), std::runtime_error);
            fs::copy_file(ownFile, file);
        }
        platform::Settings::setOverrides(devserver::BaseUrlOverrides::pointingAt("http://127.0.0.1:4321"));
        const nlohmann::json settings = platform::Settings::all();
        fs::remove(file);

        int addresses = 0;
        for (const auto& [key, value] : settings.items()) {
            const std::string text = value.is_string() ? value.get<std::string>() : "";
            if (text.starts_with("http://") || text.starts_with("https://")) {
                ++addresses;
                EXPECT_TRUE(text.starts_with("http://127.0.0.1:4321")) << key << ": " << text;
            }
        }
        EXPECT_GT(addresses, 5);
    }
    ::unsetenv("QUELMORA_RESOURCES");
    platform::Settings::reset();
}

} // namespace
