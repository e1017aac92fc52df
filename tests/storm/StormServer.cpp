/*
 * Steers the dev server's replies to a storm's list requests, giving each a page, a fault or a
 * delay drawn from the seed. The constructor routes each list's path to State::steer, which draws
 * an outcome, rewrites the natural reply to match, logs an Answer and wakes the main run loop.
 * Sample pages copy the first natural page that had records, and each record's key field is
 * prefixed with "R" and a StormKey number while its id is renumbered, so keysIn and numbersIn can
 * read segment, page and index back. State's mutex guards draw counts, answers and templates.
 */
#include "tests/storm/StormServer.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/FormRequest.h"

using nlohmann::json;

// Wording for an outcome in a walk's report; the trailing return covers a value outside the listed
// enumerators.
const char* nameOf(StormOutcome outcome)
{
    switch (outcome) {
    case StormOutcome::Sample: return "sample page";
    case StormOutcome::Empty: return "empty page";
    case StormOutcome::Refused: return "refusal";
    case StormOutcome::NotJson: return "not JSON";
    case StormOutcome::Status500: return "HTTP 500";
    case StormOutcome::Dropped: return "dropped connection";
    case StormOutcome::TimedOut: return "held past the time-out";
    case StormOutcome::CutOff: return "body cut off";
    case StormOutcome::Oversized: return "over the size limit";
    case StormOutcome::ObjectForList: return "an object for the list";
    case StormOutcome::MissingList: return "no list";
    case StormOutcome::Redirected: return "redirect";
    }
    return "?";
}

std::optional<StormKey> StormKey::of(int number)
{
    // Only six-digit numbers starting with 6 are keys, split as 6, segment, two page digits, two
    // index digits: 612345 gives segment 1, page 23, index 45.
    if (number < 600000 || number > 699999)
        return std::nullopt;
    return StormKey{number / 10000 % 10, number / 100 % 100, number % 100};
}

namespace {

// The runs of digits of `text` that stand alone (no digit on either side),
// with the letter before each ('\0' at the start).
std::vector<std::pair<char, int>> storm_numberRuns(const std::string& text)
{
    std::vector<std::pair<char, int>> runs;
    for (std::size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        // Only runs of exactly six digits are kept, so a seven-digit run is skipped whole rather
        // than read in part.
        if (end - i == 6)
            runs.emplace_back(i > 0 ? text[i - 1] : '\0', std::stoi(text.substr(i, 6)));
        i = end;
    }
    return runs;
}

// Replaces `from` by `to` wherever it stands alone between non-digits.
std::string storm_replaceNumber(std::string text, const std::string& from, const std::string& to)
{
    // With from "92" in "Id=92&n=192" only the first is replaced, since the second has a digit
    // before it.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        const bool before = at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]));
        const bool after = at + from.size() < text.size() && std::isdigit(static_cast<unsigned char>(text[at + from.size()]));
        if (before || after) {
            at += from.size();
            continue;
        }
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

void storm_renumber(json& value, const std::string& from, const std::string& to)
{
    // Only string values change, at any depth; object keys and JSON numbers stay as they are.
    if (value.is_string()) {
        value = storm_replaceNumber(value.get<std::string>(), from, to);
    } else if (value.is_structured()) {
        for (auto& member : value)
            storm_renumber(member, from, to);
    }
}

} // namespace

std::vector<StormKey> keysIn(const std::string& text)
{
    std::vector<StormKey> keys;
    // Keys are the runs that samplePage wrote right after an "R" in a record's key field.
    for (const auto& [before, number] : storm_numberRuns(text))
        if (before == 'R')
            if (auto key = StormKey::of(number))
                keys.push_back(*key);
    return keys;
}

std::vector<StormKey> numbersIn(const std::string& text)
{
    std::vector<StormKey> keys;
    // Every other key-shaped number, such as a renumbered id inside a link or detail text.
    for (const auto& [before, number] : storm_numberRuns(text))
        if (before != 'R')
            if (auto key = StormKey::of(number))
                keys.push_back(*key);
    return keys;
}

StormServer::StormServer(devserver::DevServer& server, std::vector<StormList> lists, std::uint32_t seed)
    : server_(server), state_(std::make_shared<State>(server, seed))
{
    for (auto& list : lists) {
        // The path is copied first because the capture below moves the list into the handler.
        const std::string path = list.path;
        server_.steer(path, [state = state_, list = std::move(list)](const devserver::RecordedRequest& request,
                                                                     devserver::Reply& reply) {
            devserver::DevServer::Steer how;
            reply = state->steer(list, request, std::move(reply), how);
            return how;
        });
    }
}

StormServer::~StormServer()
{
    server_.clearFaults();
}

std::vector<StormServer::Answer> StormServer::answers() const
{
    std::lock_guard lock(state_->mutex);
    return state_->answers;
}

devserver::Reply StormServer::State::steer(const StormList& list, const devserver::RecordedRequest& request,
                                    devserver::Reply natural, devserver::DevServer::Steer& how)
{
    const int segment = list.segment ? list.segment(request) : 0;
    // Read from the query, then the form, defaulting to 1 and never below 1.
    const int page = std::max(1, platform::json::intValue(request.queryValue(list.pageParam).value_or(
                                     request.formValue(list.pageParam).value_or("1"))));
    int size = platform::json::intValue(request.queryValue(list.sizeParam).value_or(
        request.formValue(list.sizeParam).value_or("0")));
    // A size that is missing, zero, negative or over 50 falls back to the list's page size, so a
    // requested 80 gives pageSize.
    if (size <= 0 || size > 50)
        size = list.pageSize;
    // Read once on arrival, so the logged answer belongs to the step that caused the request even
    // when the reply is held.
    const int stepNow = step;

    // A redirect leads back to the same address, marked, whose request is
    // answered afresh (and never redirected or held again).
    const bool redirectedHere = request.queryValue("StormHop").has_value();
    StormOutcome outcome = StormOutcome::Sample;
    double delay = 0;
    // When calm, every request gets a sample page with no delay.
    if (!calm) {
        // The n-th request for a page draws the same whenever it arrives, so
        // a seed replays the same faults however the machine's timing falls.
        int nth;
        {
            std::lock_guard lock(mutex);
            // Counted per path, segment and page, so nth is 0 for a page's first request, 1 for
            // its second, and so on.
            nth = drawn[list.path + " " + std::to_string(segment) + " " + std::to_string(page)]++;
        }
        std::seed_seq seeds{seed, static_cast<std::uint32_t>(segment), static_cast<std::uint32_t>(page),
                            static_cast<std::uint32_t>(nth), static_cast<std::uint32_t>(std::hash<std::string>{}(list.path))};
        std::mt19937 draw(seeds);
        // A second generator with its own constant, so drawing from it never shifts the sequence
        // of draw.
        std::seed_seq oversizeSeeds{seed, static_cast<std::uint32_t>(segment), static_cast<std::uint32_t>(page),
                                    static_cast<std::uint32_t>(nth), 0x5153u};
        std::mt19937 oversizeDraw(oversizeSeeds);
        // Bands out of 100: 48 sample, 7 empty, 8 refusal, 7 not JSON, 7 HTTP 500, 7 dropped or
        // oversized, 5 cut off, 3 object, 3 no list, 3 redirect, 2 held; a roll of 60 on a list
        // that isn't refusable gives a sample.
        const int roll = std::uniform_int_distribution<int>(0, 99)(draw);
        // A redirect is drawn only for a GET not already redirected, and a hop's request is never
        // held, so a request hops at most once.
        if (roll < 48)
            outcome = StormOutcome::Sample;
        else if (roll < 55)
            outcome = StormOutcome::Empty;
        else if (roll < 63)
            outcome = list.refusable ? StormOutcome::Refused : StormOutcome::Sample;
        else if (roll < 70)
            outcome = StormOutcome::NotJson;
        else if (roll < 77)
            outcome = StormOutcome::Status500;
        else if (roll < 84)
            // A third of them a page too large to take instead, drawn apart so
            // that every other draw of a seed stays as it was.
            outcome = std::uniform_int_distribution<int>(0, 2)(oversizeDraw) == 0 ? StormOutcome::Oversized
                                                                                 : StormOutcome::Dropped;
        else if (roll < 89)
            outcome = StormOutcome::CutOff;
        else if (roll < 92)
            outcome = StormOutcome::ObjectForList;
        else if (roll < 95)
            outcome = StormOutcome::MissingList;
        else if (roll < 98)
            outcome = request.method == "GET" && !redirectedHere ? StormOutcome::Redirected : StormOutcome::Sample;
        else
            outcome = redirectedHere ? StormOutcome::Sample : StormOutcome::TimedOut;
        // A delayed reply is overtaken by a later request's, or overtakes a
        // later one delayed longer.
        if (std::uniform_int_distribution<int>(0, 99)(draw) < 30)
            delay = std::uniform_real_distribution<double>(0.01, 0.12)(draw);
    }

    // Parsed without exceptions, so a body that isn't JSON gives a discarded value and samplePage
    // falls back to the kept template or an empty object.
    json body = json::parse(natural.body, nullptr, false);
    devserver::Reply reply = natural;
    int records = 0;
    const json::json_pointer where(list.records);
    switch (outcome) {
    case StormOutcome::Sample:
    case StormOutcome::Refused:
    case StormOutcome::TimedOut:
    case StormOutcome::CutOff:
    // These outcomes all carry a full sample page; a refusal's records start at kRefusedIndex and
    // carry the refusal code, while the others differ in delay, size or a cut.
    case StormOutcome::Oversized: {
        const json sample = samplePage(list, body, segment, page, size,
                                       outcome == StormOutcome::Refused ? StormKey::kRefusedIndex : 0);
        // A sample with no records is logged as Empty, not Sample.
        const bool none = !sample.contains(where) || sample.at(where).empty();
        // Before the list's records were ever seen a sample page has none.
        if (outcome == StormOutcome::Sample && none)
            outcome = StormOutcome::Empty;
        else if (outcome == StormOutcome::Sample)
            records = static_cast<int>(sample.at(where).size());
        reply.body = sample.dump();
        // The page whole, past the client's limit by the blanks after it.
        if (outcome == StormOutcome::Oversized)
            reply.body.append(platform::FormRequest::kDefaultMaxResponseBytes, ' ');
        if (outcome == StormOutcome::TimedOut)
            delay = timeOutHold;
        how.cutMidBody = outcome == StormOutcome::CutOff;
        break;
    }
    case StormOutcome::Empty:
        // Asking for the page past list.pages fails samplePage's page check, so the reply keeps
        // the page's shape with an empty record array.
        reply.body = samplePage(list, body, segment, list.pages + 1, size, 0).dump();
        break;
    case StormOutcome::ObjectForList:
    case StormOutcome::MissingList: {
        json misshapen = samplePage(list, body, segment, page, size, StormKey::kMisshapenIndex);
        if (misshapen.contains(where)) {
            if (outcome == StormOutcome::MissingList) {
                // Removes the list member from its parent object.
                misshapen.at(where.parent_pointer()).erase(where.back());
            } else {
                json object = json::object();
                const json listed = misshapen.at(where);
                // Turns the array into an object keyed by position: [a, b] becomes {"0": a, "1":
                // b}.
                for (std::size_t i = 0; i < listed.size(); ++i)
                    object[std::to_string(i)] = listed[i];
                misshapen[where] = std::move(object);
            }
        }
        reply.body = misshapen.dump();
        break;
    }
    case StormOutcome::NotJson:
        reply = devserver::Reply{200, "<html><body>busy</body></html>", "text/html; charset=utf-8", {}};
        break;
    case StormOutcome::Status500:
        reply = devserver::Reply{500, "busy", "text/plain; charset=utf-8", {}};
        break;
    case StormOutcome::Dropped:
        how.drop = true;
        break;
    case StormOutcome::Redirected:
        // Points back at the same path with the original query plus StormHop=1, which steer reads
        // as a hop.
        reply = devserver::Reply{302, "", "text/html; charset=utf-8",
                                 {{"Location", server.url(request.path) + "?" + request.query + "&StormHop=1"}}};
        break;
    }
    how.delaySeconds = delay;
    {
        std::lock_guard lock(mutex);
        // Logged with the outcome after any downgrade to Empty.
        answers.push_back({stepNow, segment, page, outcome, delay, records});
    }
    // Wakes a walk that waits on the main thread for this request to arrive.
    platform::RunLoop::main().post([] {});
    return reply;
}

// Builds a page of size records for one segment and page by cycling the model records of the
// path's kept template and renumbering each with its StormKey. The first natural reply with a
// non-empty list becomes the template for good, so later empty or broken replies still give full
// pages; pages past list.pages, or shapes without model records, get an empty array.
json StormServer::State::samplePage(const StormList& list, const json& natural, int segment, int page, int size, int firstIndex)
{
    const json::json_pointer where(list.records);
    json records = natural.is_object() && natural.contains(where) ? natural.at(where) : json();
    json shape;
    {
        std::lock_guard lock(mutex);
        auto& kept = templates[list.path];
        if (kept.is_null() && records.is_array() && !records.empty())
            kept = natural;
        shape = kept.is_null() ? natural : kept;
    }
    if (!shape.is_object())
        shape = json::object();
    json models = shape.contains(where) ? shape.at(where) : json::array();
    json out = json::array();
    if (models.is_array() && !models.empty() && page <= list.pages) {
        for (int i = 0; i < size; ++i) {
            // Models repeat: with 3 models and size 20, record 5 copies model 2.
            json record = models[static_cast<std::size_t>(i) % models.size()];
            StormKey key{segment, page, i + firstIndex};
            const std::string number = std::to_string(key.number());
            const json::json_pointer idAt(list.idField);
            if (!list.idField.empty() && record.contains(idAt)) {
                json& id = record.at(idAt);
                const std::string old = id.is_string() ? id.get<std::string>() : id.dump();
                // A short id is renumbered only as a query's value (a
                // detail page's "Id=92"): alone, it may be any count.
                if (old.size() >= 3)
                    storm_renumber(record, old, number);
                else if (!old.empty())
                    storm_renumber(record, "=" + old, "=" + number);
                id = id.is_string() ? json(number) : json(key.number());
            }
            const json::json_pointer keyAt(list.keyField);
            const std::string shown = record.contains(keyAt) ? platform::json::textValue(record.at(keyAt)) : "";
            // The "R" before the number is what keysIn looks for when it reads keys out of shown
            // text.
            record[keyAt] = "R" + number + " " + shown;
            out.push_back(std::move(record));
        }
    }
    shape[where] = std::move(out);
    // A refused page keeps its records but also carries the list's refusal code and a message.
    if (list.refusable && firstIndex == StormKey::kRefusedIndex) {
        shape[list.codeField] = list.refusedCode;
        shape["Message"] = "storm refusal";
    }
    return shape;
}
