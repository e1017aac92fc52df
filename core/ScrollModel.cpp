/*
 * Splits a list of banner objects into five parallel JSON lists, using the table of keys below.
 */
#include "core/ScrollModel.h"

namespace {

// Where a list takes its value: the key, or the fallback key when the banner
// lacks the first.
struct Source {
    ScrollModel::List list;
    const char* key;
    const char* fallback;
};

constexpr Source kSources[] = {
    {ScrollModel::kPictures, "Image", "ImageUrl"},
    {ScrollModel::kTitles, "Title", "Description"},
    {ScrollModel::kLinks, "Url", nullptr},
    {ScrollModel::kFavouriteFlags, "IsCollect", nullptr},
    {ScrollModel::kIds, "TypeIndex", "Idx"},
};

} // namespace

ScrollModel::ScrollModel(const nlohmann::json& banners) : dataSourceArray(5)
{
    if (!banners.is_array())
        return;
    for (const auto& banner : banners) {
        if (!banner.is_object())
            continue;
        // Each banner pushes exactly one value onto each of the five lists, keeping entry i of
        // every list on banner i; {"ImageUrl":"a.png","Title":"T"} adds "a.png", "T", null, null,
        // null.
        for (const auto& source : kSources) {
            auto it = banner.find(source.key);
            // The fallback is read only when the key is absent; a key present with a null value
            // keeps the null.
            if (it == banner.end() && source.fallback)
                it = banner.find(source.fallback);
            dataSourceArray[source.list].push_back(it != banner.end() ? *it : nlohmann::json());
        }
    }
}

const nlohmann::json& ScrollModel::entry(const Lists& lists, List list, std::size_t index)
{
    static const nlohmann::json kNone;
    if (list >= lists.size() || index >= lists[list].size())
        return kNone;
    return lists[list][index];
}
