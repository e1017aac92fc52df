#pragma once

// What the channel editor did to a channel, as it tells the channel bar.
// Values outside these change nothing.
enum class ChannelOperationCode : int {
    Picked = 0,     // the reader picked the channel: the bar selects it
    MovedTo = 1,    // the channel moved to a position
    MovedToEnd = 2, // the channel moved to the end
    Removed = 3,    // the channel left the bar
    Added = 4,      // the channel joined the bar at its end
};
