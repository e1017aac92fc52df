#pragma once

#include <memory>
#include <vector>

namespace platform {

class View;

// The alerts and action sheets showing over all windows, newest last. Only the
// newest can be answered; it holds each one alive while it shows.
class OverlayStack {
public:
    static void push(const std::shared_ptr<View>& overlay);
    static void remove(const View& overlay);
    static std::shared_ptr<View> top();
    static const std::vector<std::shared_ptr<View>>& all();
    static void reset();
};

} // namespace platform
