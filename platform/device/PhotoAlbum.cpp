/*
 * Keeps a process-wide list of saved images behind one mutex: save appends images that are not
 * null, saved returns a copy taken under the lock, and reset empties the list.
 */
#include "platform/device/PhotoAlbum.h"

#include <mutex>

namespace platform {

namespace {
std::mutex mutex;
std::vector<std::shared_ptr<Image>>& album()
{
    static std::vector<std::shared_ptr<Image>> images;
    return images;
}
} // namespace

void PhotoAlbum::save(const std::shared_ptr<Image>& image)
{
    if (!image)
        return;
    std::lock_guard lock(mutex);
    album().push_back(image);
}

std::vector<std::shared_ptr<Image>> PhotoAlbum::saved()
{
    std::lock_guard lock(mutex);
    return album();
}

void PhotoAlbum::reset()
{
    std::lock_guard lock(mutex);
    album().clear();
}

} // namespace platform
