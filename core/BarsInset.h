#pragma once

namespace platform {
class ScrollView;
}

// A list that fills a screen under the translucent navigation bar starts its
// content below the status bar and the navigation bar, as the phone adjusts it.
class BarsInset {
public:
    static void adjust(platform::ScrollView& list);
};
