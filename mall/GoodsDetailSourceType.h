#pragma once

// Where the goods page was opened from; the coin store's goods buy through the
// coin exchange form, all others through the mall order form.
struct GoodsDetailSourceType {
    static constexpr int kUnset = 0;
    static constexpr int kMallList = 1;
    static constexpr int kCoinStore = 2;
    static constexpr int kFavourites = 3;
};
