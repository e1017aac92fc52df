#pragma once

#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

// The banner list of a reply as the five parallel lists that the banner cell
// shows. Each list takes a banner's value only when the banner carries the
// key, so the lists are parallel only when every banner carries every key;
// readers look entries up through entry(), which tolerates shorter lists.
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
    // "Idx"). Values are kept as the reply has them. Anything but a list gives
    // five empty lists; an entry that is not a dictionary adds nothing.
    explicit ScrollModel(const nlohmann::json& banners);

    // The five lists (none for a model never filled). The banner cell shares
    // them and shortens them in place to the last five banners.
    Lists dataSourceArray;

    // The value at `index` of list `list`; null when the list or entry is missing.
    static const nlohmann::json& entry(const Lists& lists, List list, std::size_t index);
};
