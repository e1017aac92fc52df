#pragma once

// The values of an article's "MediaType", by which lists choose rows and taps.
struct NewsMediaTypeCode {
    // 1 and 4 are both plain articles and are treated alike.
    static constexpr int Plain = 1;
    static constexpr int Video = 2;
    static constexpr int PictureSet = 3;
    static constexpr int PlainAlt = 4;
    static constexpr int VoteArticle = 5;
    static constexpr int Audio = 6;
    static constexpr int LiveReport = 8;
};
