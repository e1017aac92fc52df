#pragma once

#include <filesystem>

#include "devserver/SampleOrders.h"

namespace devserver {

class DevServer;

// The sample replies that depend on what a request asks, read from the sample
// data folder at each request (see devserver/data/README.md): the column list
// by its type, article lists by channel and page, topic lists by topic and
// page, the login of the sample users, and the SMS codes, registrations and
// password changes of the account server (see SampleAccounts), the mall home
// and its pages of hot recommendations, and the places of the web geocoding
// service. The paths are those of the bundle's
// settings, whose base URLs the runner points at the server.
class SampleRoutes {
public:
    // What a person who runs the server can do beside the requests: play the
    // shop that takes an order's voucher (the runner's `use`).
    struct Installed {
        SampleOrders::OrderTaking use;
    };

    // Registers the handlers on `server`, which must outlive them.
    static Installed install(DevServer& server, const std::filesystem::path& folder);
};

} // namespace devserver
