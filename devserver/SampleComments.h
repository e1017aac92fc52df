#pragma once

#include <filesystem>
#include <memory>

namespace devserver {

class DevServer;
class Door;

// The comments of the stand-in content server, read from `comments/` of the
// sample data folder, with the comments and replies that readers post kept in
// memory while the server runs (see devserver/data/README.md): the comment
// lists by target and page, their threads, the posting of a comment or reply
// by a signed-in reader, an article's counts, and the user's own comments and
// the comments on them.
class SampleComments {
public:
    // Registers the handlers on `server`, which must outlive them.
    static void install(DevServer& server, const std::filesystem::path& folder,
                        std::shared_ptr<Door> door);
};

} // namespace devserver
