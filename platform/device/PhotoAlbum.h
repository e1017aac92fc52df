#pragma once

#include <memory>
#include <vector>

namespace platform {

class Image;

// Stand-in for the phone's saved-photos album: it keeps what the app saved so
// tests and the runner can see it. Safe to call from any thread, as the app
// saves from a thread of its own.
class PhotoAlbum {
public:
    static void save(const std::shared_ptr<Image>& image);
    static std::vector<std::shared_ptr<Image>> saved();
    static void reset();
};

} // namespace platform
