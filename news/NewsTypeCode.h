#pragma once

// The values of an article's "Type"; any other value lets MediaType choose the row.
struct NewsTypeCode {
    // With MediaType 2: the big-picture video row.
    static constexpr int BigVideo = 2;
    // A special topic, which opens its own list.
    static constexpr int SpecialTopic = 7;
    // A 185-pt row; with MediaType 8 the live row.
    static constexpr int TallLive = 8;
    // A 90-pt row; with MediaType 8 the live item drawn on the thumbnail row.
    static constexpr int LiveOnThumbnail = -8;
};
