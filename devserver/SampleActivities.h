#pragma once

#include <filesystem>
#include <memory>

namespace devserver {

class DevServer;
class SampleAccounts;

// The reader's activities on the stand-in vote and activity server, read
// from `activities/mine.json` of the sample data folder (see
// devserver/data/README.md): the favourite and joined activities of a
// signed-in reader by page, the removal of a favourite activity, kept in
// memory while the server runs, and the sign-up form page.
class SampleActivities {
public:
    // Registers the handlers on `server`, which must outlive them.
    static void install(DevServer& server, const std::filesystem::path& folder,
                        std::shared_ptr<SampleAccounts> accounts);
};

} // namespace devserver
