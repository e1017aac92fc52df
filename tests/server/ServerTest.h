#pragma once

#include <string>

#include <gtest/gtest.h>

#include "devserver/DevServer.h"

namespace platform::testing {

// A test with the stand-in server running on 127.0.0.1 and the network
// settings back at their defaults afterwards.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string url(const std::string& path) const { return server.url(path); }

    devserver::DevServer server;
};

} // namespace platform::testing
