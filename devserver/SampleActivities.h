#pragma once

#include <filesystem>
#include <memory>

#include "devserver/DevServer.h"

namespace devserver {

class Door;

// Each reader's activities on the stand-in vote and activity server (see
// devserver/data/README.md): the favourite and joined activities of a
// signed-in reader by page, a sample reader's read from `activities/mine.json`
// of the sample data folder and a registered reader's none, the removal of
// one of the reader's favourite activities and the addition of one of the
// city's (`activities/city.json`), kept in memory while the server runs, and
// the sign-up form page.
class SampleActivities {
public:
    // Registers the handlers on `server`, which must outlive them. The one
    // "Article/DeleteCollection" route removes activities ("TypeValue" 12)
    // itself and hands the removals of every other kind to `otherRemovals`;
    // "Article/PostCollection" adds activities and hands the rest to
    // `otherAdditions`.
    static void install(DevServer& server, const std::filesystem::path& folder,
                        std::shared_ptr<Door> door, DevServer::Handler otherRemovals,
                        DevServer::Handler otherAdditions = {});
};

} // namespace devserver
