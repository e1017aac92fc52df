#pragma once

#include <filesystem>

namespace devserver {

class DevServer;

// The discover tab's lists on the stand-in vote and activity server, read from
// `activities/city.json` of the sample data folder (see devserver/data/README.md):
// the city's activities page by page, the first of them as the slider and as
// the hot activities.
class SampleDiscover {
public:
    // Registers the handlers on `server`, which must outlive them.
    static void install(DevServer& server, const std::filesystem::path& folder);
};

} // namespace devserver
