#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/storm/StormServer.h"

class AppHarness;
class ListState;

namespace platform {
class ScrollView;
}

// One paged or segmented list of the app, as a storm drives it from outside.
struct StormRow {
    std::string name{};
    std::uint32_t seed = 1;
    std::vector<StormList> lists{};
    // The page number's rule: whether a page that came empty, or was refused,
    // stays counted, so the next pull-up asks for the page after it; else the
    // next page is the one after the pages shown.
    bool emptyCounted = false;
    bool refusalCounted = false;
    // Whether a reply that is not JSON (HTTP 500 among them) reads as a page
    // without records, as the lists that look at no reply code read it.
    bool unreadableIsEmpty = false;
    // Signs in, and whatever else the list needs before its screen opens.
    std::function<void(AppHarness&)> prepare = [](AppHarness&) {};
    // Opens the list through the app's own buttons, from where `leave` left.
    std::function<void(AppHarness&)> open{};
    // Leaves the list (back by default).
    std::function<void(AppHarness&)> leave{};
    // The titles of its segments or tabs, in the order of StormList::segment.
    std::vector<std::string> segments{};
    // Whether the list comes back on the segment it left (a tab's own screen),
    // rather than on the first (a screen opened anew).
    bool keepsSegment = false;
    // Whether each record takes a section of its own (of several rows).
    bool recordPerSection = false;
    // Buttons inside a row that act on the row's record (e.g. "付  款").
    std::vector<std::string> rowButtons{};
    // Whether a tap on a row opens or asks for its record; a list whose rows
    // only show (reviews) is still checked never to act on another record.
    bool rowsOpen = true;
    // The list state that keeps the rows of the list shown, found through the
    // screens of the app.
    std::function<std::shared_ptr<ListState>(AppHarness&, const platform::ScrollView&)> model{};
};

struct StormResult {
    bool passed = true;
    // The seed, the failure if any, the steps walked and the replies they got.
    std::string report;
};

// Walks one list through `steps` random steps drawn from `seed` and checks
// the list after each.
StormResult walkStorm(AppHarness& app, const StormRow& row, std::uint32_t seed, int steps);
