#pragma once

#include <memory>

namespace devserver {

class DevServer;
class Door;

// What the settings screen asks of the account server, for a reader signed in
// with a token the server handed out (see devserver/data/README.md): the
// nickname and sex change "User/Update", the password change
// "User/UpdatePassword" and the feedback "Feedback/Post". Changes stay in
// memory while the server runs.
class SampleSettings {
public:
    // Registers the handlers on `server`, which must outlive them.
    static void install(DevServer& server, std::shared_ptr<Door> door);
};

} // namespace devserver
