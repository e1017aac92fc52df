#pragma once

#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

// The banner list of a reply as the five parallel lists that the banner cell
// shows: entry i of every list belongs to banner i. A banner that lacks a key
// holds null in that list, so a missing caption shows nothing and a missing
// link opens nothing, and no later banner's values slide onto it.
class ScrollModel {
public:
    // The positions of the five lists in dataSourceArray.
    enum List : std::size_t { kPictures = 0, kTitles = 1, kLinks = 2, kFavouriteFlags = 3, kIds = 4 };
    using Lists = std::vector<std::vector<nlohmann::json>>;

    // A model never filled: no lists at all.
    ScrollModel() = default;
    // Filled from a list of banner dictionaries, in their order: pictures from
    // "Image" (else "ImageUrl"), titles from "Title" (else "Description"), links
    // from "Url", favourite flags from "IsCollect", ids from "TypeIndex" (else
    // "Idx"). Values are kept as the reply has them, null where a banner lacks
    // the key. Anything but a list gives five empty lists; an entry that is not
    // a dictionary is no banner and adds to no list.
    explicit ScrollModel(const nlohmann::json& banners);

    // The five lists (none for a model never filled). The banner cell shares
    // them and shortens them in place to the last five banners.
    Lists dataSourceArray;

    // The value at `index` of list `list`; null when the list or entry is
    // missing (a model never filled, an index past the banners).
    static const nlohmann::json& entry(const Lists& lists, List list, std::size_t index);
};
