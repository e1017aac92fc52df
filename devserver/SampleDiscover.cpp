/*
 * Serves three views of one activity list, read afresh from activities/city.json on every request:
 * a page of it, its first "HotCount" items, and its first "SliderCount" items cut down to the
 * slider's four fields. Each view is wrapped in a Code 0 envelope, and a missing or non-array file
 * reads as an empty list.
 */
#include "devserver/SampleDiscover.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/SampleReplies.h"
#include "platform/foundation/Json.h"

namespace devserver {

namespace {

constexpr int kDiscoverCityPageSize = 15;

nlohmann::json discoverActivities(const std::filesystem::path& folder, const std::string& baseUrl)
{
    nlohmann::json all = sample::readJson(folder / "activities" / "city.json", baseUrl);
    // Anything but an array becomes an empty list, so the slicing and iterator arithmetic below
    // only ever see an array.
    return all.is_array() ? all : nlohmann::json::array();
}

// The first `count` activities (count read from the query, at most all of them).
nlohmann::json discoverFirst(const nlohmann::json& all, const RecordedRequest& request, const char* countName)
{
    // Clamping keeps begin() + count in range: a missing or negative count gives an empty list,
    // and 50 asked of 12 activities gives all 12.
    const int count = std::clamp(sample::intFrom(request, countName, 0), 0, static_cast<int>(all.size()));
    return nlohmann::json(all.begin(), all.begin() + count);
}

Reply discoverEnvelope(nlohmann::json data)
{
    return sample::jsonReply({{"Code", 0}, {"Message", ""}, {"Data", std::move(data)}});
}

} // namespace

void SampleDiscover::install(DevServer& server, const std::filesystem::path& folder)
{
    server.handle("GET", "/vote/api/CityActivity", [&server, folder](const RecordedRequest& request) {
        return discoverEnvelope(sample::slice(discoverActivities(folder, server.baseUrl()), request, "PageIndex",
                                              "PageSize", kDiscoverCityPageSize));
    });
    server.handle("GET", "/vote/api/HotActivity", [&server, folder](const RecordedRequest& request) {
        // The hot and slider lists share discoverFirst, so both start from the same first
        // activities and differ only in the query parameter that counts them.
        return discoverEnvelope(discoverFirst(discoverActivities(folder, server.baseUrl()), request, "HotCount"));
    });
    server.handle("GET", "/vote/api/SilderActivity", [&server, folder](const RecordedRequest& request) {
        // The slider names its own picture and leaves out what its pages do not show.
        nlohmann::json slides = nlohmann::json::array();
        for (const auto& activity : discoverFirst(discoverActivities(folder, server.baseUrl()), request, "SliderCount"))
            slides.push_back({{"ActivityID", platform::json::member(activity, "ActivityID")},
                              {"ActivityType", platform::json::member(activity, "ActivityType")},
                              {"SilderImage", platform::json::member(activity, "SilderImage")},
                              {"Url", platform::json::member(activity, "Url")}});
        return discoverEnvelope(std::move(slides));
    });
}

} // namespace devserver
