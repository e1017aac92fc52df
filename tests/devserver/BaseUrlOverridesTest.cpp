#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "devserver/BaseUrlOverrides.h"
#include "platform/foundation/Settings.h"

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

} // namespace
