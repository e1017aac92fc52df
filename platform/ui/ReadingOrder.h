#pragma once

#include <functional>
#include <memory>

namespace platform {

class View;

// Keeps the views a list manages (its cells, headers and footers) among the
// list's subviews in reading order: by the top of their frames, then by their
// left edge. Screen dumps and hit-testing then meet them as a reader sees them,
// whatever order they scrolled into view in. Other subviews keep their places.
class ReadingOrder {
public:
    static void insert(View& parent, const std::shared_ptr<View>& view,
                       const std::function<bool(const View&)>& isManaged);
};

} // namespace platform
