#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"

// What the stand-in server does with one page request of a storm: a page, an
// empty page, a refusal, a reply that is not JSON or HTTP 500, a connection
// dropped before any reply, a reply held past the request's time-out, a body
// cut off half-way, a page larger than the HTTP client takes, JSON of the
// wrong shape (an object where the records' list stands, or no list at all),
// or a redirect to the same address, whose request is answered afresh.
enum class StormOutcome {
    Sample,
    Empty,
    Refused,
    NotJson,
    Status500,
    Dropped,
    TimedOut,
    CutOff,
    Oversized,
    ObjectForList,
    MissingList,
    Redirected,
};

const char* nameOf(StormOutcome outcome);

// One list's requests as the stand-in server sees them: where its pages are
// asked, where a reply holds its records and which of their fields a row shows.
struct StormList {
    std::string path{};
    std::string pageParam = "Page";
    std::string sizeParam = "PageSize";
    int pageSize = 15;     // when a request names no size
    std::string records{}; // JSON pointer of the records in a reply, e.g. "/ArticleList"
    std::string keyField{}; // the field a row shows, e.g. "Title"
    std::string idField{}; // the record's id, which what a tap opens asks for
    bool refusable = true; // whether the replies carry a "Code" that can refuse
    std::string codeField = "Code";
    int refusedCode = 10001;
    // The segment or tab a request asks for, from 0; one segment when unset.
    std::function<int(const devserver::RecordedRequest&)> segment{};
    int pages = 4; // pages with records; the ones after are empty
};

// A record's key: 6SPPII, segment S, page PP, index II on the page. A
// refused page's records have indexes from 50, and those of a reply of the
// wrong shape from 70, so that such a record that shows is told from an
// accepted one.
struct StormKey {
    int segment = 0;
    int page = 0;
    int index = 0;
    static constexpr int kRefusedIndex = 50;
    static constexpr int kMisshapenIndex = 70;
    int number() const { return 600000 + segment * 10000 + page * 100 + index; }
    static std::optional<StormKey> of(int number);
    bool operator==(const StormKey&) const = default;
};

// Finds the keys ("R6SPPII") in a text, in order.
std::vector<StormKey> keysIn(const std::string& text);
// Finds the record numbers (6SPPII) in a text, as a tap's requests carry them.
std::vector<StormKey> numbersIn(const std::string& text);

// Steers the page requests of the lists of one storm: every request gets an
// outcome and a delay drawn from the seed and what the request asks (its
// segment, its page and how many times it was asked before), never from the
// order of arrival. The
// sample page is the stand-in's own reply with its records made into numbered
// copies, `pageSize` a page, so every row names its segment, page and place.
//
// A request the stand-in took just before the storm ended may still be inside
// its steering after the storm server has gone: the steering holds what it
// uses (the lists, the draws, the answers), never the storm server itself.
class StormServer {
public:
    struct Answer {
        int step;
        int segment;
        int page;
        StormOutcome outcome;
        double delay;
        // The records of a sample page (indexes 0 to records - 1).
        int records;
    };

    StormServer(devserver::DevServer& server, std::vector<StormList> lists, std::uint32_t seed);
    ~StormServer();
    StormServer(const StormServer&) = delete;
    StormServer& operator=(const StormServer&) = delete;

    // The walk's step, which the answers record.
    void setStep(int step) { state_->step = step; }
    // Calm: every request gets the sample page at once (while a screen is opened).
    void setCalm(bool calm) { state_->calm = calm; }
    // How long a reply is held that must come after the request's time-out.
    void setTimeOutHold(double seconds) { state_->timeOutHold = seconds; }
    std::vector<Answer> answers() const;

private:
    // What the steerings use, shared by every request under way.
    struct State {
        State(devserver::DevServer& server, std::uint32_t seed) : server(server), seed(seed) {}
        devserver::Reply steer(const StormList& list, const devserver::RecordedRequest& request,
                               devserver::Reply natural, devserver::DevServer::Steer& how);
        nlohmann::json samplePage(const StormList& list, const nlohmann::json& natural, int segment, int page,
                                  int size, int firstIndex);

        // Runs the requests that use this state, so it outlives none of them.
        devserver::DevServer& server;
        const std::uint32_t seed;
        std::atomic<int> step{0};
        std::atomic<bool> calm{false};
        std::atomic<double> timeOutHold{1};
        std::mutex mutex;
        std::map<std::string, nlohmann::json> templates; // path → records of the first natural reply with some
        std::map<std::string, int> drawn;                 // how many times each (path, segment, page) was asked
        std::vector<Answer> answers;
    };

    devserver::DevServer& server_;
    std::shared_ptr<State> state_;
};
