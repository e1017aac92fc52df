#pragma once

#include <memory>
#include <string>

namespace platform {
class Image;
}

// The picture of a share, taken from a page the app shows (its first image):
// downloaded blocking when the reader picks a share target.
class ShareImage {
public:
    // The longest wait and the largest picture taken; a page's image address
    // is the page's to choose, so neither may hold the app up for long.
    static constexpr double kTimeOutSeconds = 5.0;
    static constexpr std::size_t kMaxBytes = 2u << 20;

    // The picture at an http or https address; nothing for any other address,
    // a failed or slow download, a larger one, or data that is no picture.
    static std::shared_ptr<platform::Image> download(const std::string& url);
};
