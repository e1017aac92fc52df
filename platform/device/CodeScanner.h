#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/device/ScannedCode.h"
#include "platform/graphics/Rect.h"

namespace platform {

class Image;

// Camera code recognition. A scanner exists only where there is a camera;
// while it runs, each picture the camera sees (handed in by the harness or the
// runner through show()) is read with zxing-cpp within the rectangle of
// interest, and the codes found reach onCodes on the main queue. A scanner
// stopped before the delivery hears nothing.
class CodeScanner : public std::enable_shared_from_this<CodeScanner> {
public:
    using CodesHandler = std::function<void(const std::vector<ScannedCode>&)>;

    // Nothing when the phone has no usable camera (Camera::isAvailable).
    static std::shared_ptr<CodeScanner> create();

    // The kinds to recognise; all four when none are set.
    void setFormats(std::vector<CodeFormat> formats) { formats_ = std::move(formats); }
    // The part of the picture searched, in fractions of its width and height
    // (0 to 1, origin at the top left); the whole picture by default.
    void setRectOfInterest(const Rect& rect) { rectOfInterest_ = rect; }
    Rect rectOfInterest() const { return rectOfInterest_; }

    CodesHandler onCodes;

    void start();
    void stop();
    bool isRunning() const { return running_; }

    // The codes in `image` (as shown, upright) inside the fractional rectangle.
    static std::vector<ScannedCode> read(const Image& image, const Rect& rectOfInterest,
                                         const std::vector<CodeFormat>& formats);

    // Stand-in control: the camera sees `frame`. Answers how many running
    // scanners found a code in it.
    static int show(const std::shared_ptr<Image>& frame);
    static void reset();

private:
    std::vector<CodeFormat> formats_;
    Rect rectOfInterest_{0, 0, 1, 1};
    bool running_ = false;
};

} // namespace platform
