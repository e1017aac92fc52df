#pragma once

#include <filesystem>
#include <memory>

namespace devserver {

class DevServer;
class Door;

// The stand-in servers' side of the user centre: the outside weather service's
// "/weather/weatherinfo/GetMoreWeather" (from `weather/cities.json` by
// "cityCode", with its "default" entry for any other city), the invitation code
// "User/ApplyInviteCode", the avatar upload "User/UploadUserAvatar" (a JPEG or
// PNG by its leading bytes, of at most 8 MB, the avatars of all readers
// together within 32 MB), and the
// avatar pictures at "/site/upload/avatar/ID.jpg": the last one uploaded for
// that reader while the server runs (kept in memory only), else a sample
// picture. A request without a reader's session token is refused with Code 40001.
class SampleUserCentre {
public:
    static void install(DevServer& server, const std::filesystem::path& folder,
                        std::shared_ptr<Door> door);
};

} // namespace devserver
