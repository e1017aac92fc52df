#include "tests/storm/StormWalk.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "core/ListState.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/FormRequest.h"
#include "platform/net/NetSettings.h"
#include "platform/net/Url.h"
#include "platform/foundation/Json.h"
#include "platform/testing/StartedRequests.h"
#include "platform/testing/Wait.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppHarness.h"

namespace {

using platform::TableView;
using platform::View;

// The time-outs of the list's own page requests shrink to a fifth during a
// walk (two seconds for the lists' ten), so that a reply held past it costs
// the walk little; the stand-in holds such a reply twice that long. The walk
// takes each answer the stand-in records as what the list was given, so the
// time-out stays well above what a reply not held takes on a busy machine:
// at half a second, a page the stand-in answered could come after the list
// had given up on it (a first page counted as shown that never showed, and
// the page a pull-up asked for after it judged by the wrong count).
// Every other request (what a tapped row opens) keeps its own time-out.
constexpr double kStormTimeOutScale = 0.2;
constexpr double kStormTimeOutHold = 4.0;

std::string storm_keyText(const StormKey& key)
{
    return "R" + std::to_string(key.number());
}

// The decoded name and value pairs of a query.
std::vector<std::pair<std::string, std::string>> storm_queryPairs(const std::string& query)
{
    const auto decode = [](const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += text[i] == '+' ? ' ' : text[i];
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t at = 0;
    while (at <= query.size() && !query.empty()) {
        const auto end = std::min(query.find('&', at), query.size());
        const std::string part = query.substr(at, end - at);
        const auto equals = part.find('=');
        pairs.emplace_back(decode(part.substr(0, equals)), equals == std::string::npos ? "" : decode(part.substr(equals + 1)));
        at = end + 1;
    }
    return pairs;
}

// Everything the view and its shown subviews say, one text after another.
void storm_collectText(const View& view, std::string& out)
{
    if (view.isHidden())
        return;
    out += view.dumpText();
    out += '\n';
    for (const auto& sub : view.subviews())
        storm_collectText(*sub, out);
}

// A list as the storm reads it: a table or a collection with a pull-down
// header or a pull-up footer, and the cells it shows with their places.
struct StormListView {
    std::shared_ptr<platform::ScrollView> scroll;
    std::shared_ptr<TableView> table;
    std::shared_ptr<platform::CollectionView> collection;

    std::vector<std::pair<platform::IndexPath, std::shared_ptr<View>>> visibleCells() const
    {
        std::vector<std::pair<platform::IndexPath, std::shared_ptr<View>>> cells;
        if (table) {
            for (const auto& path : table->indexPathsForVisibleRows())
                if (auto cell = table->cellForRowAtIndexPath(path))
                    cells.emplace_back(path, cell);
        } else {
            for (const auto& path : collection->indexPathsForVisibleItems())
                if (auto cell = collection->cellForItemAtIndexPath(path))
                    cells.emplace_back(path, cell);
        }
        return cells;
    }
};

bool storm_hasRefresh(const View& view)
{
    for (const auto& sub : view.subviews())
        if (dynamic_cast<platform::RefreshHeader*>(sub.get()) || dynamic_cast<platform::RefreshFooter*>(sub.get()))
            return true;
    return false;
}

bool storm_hasHeader(const View& view)
{
    for (const auto& sub : view.subviews())
        if (dynamic_cast<platform::RefreshHeader*>(sub.get()))
            return true;
    return false;
}

// The front-most shown list with a pull-down header or a pull-up footer.
std::optional<StormListView> storm_frontList(platform::testing::UiDriver& ui)
{
    std::optional<StormListView> front;
    for (const auto& view : ui.findAllByClass("TableView"))
        if (storm_hasRefresh(*view)) {
            auto table = std::dynamic_pointer_cast<TableView>(view);
            front = StormListView{table, table, nullptr};
        }
    if (!front)
        for (const auto& view : ui.findAllByClass("CollectionView"))
            if (storm_hasRefresh(*view)) {
                auto collection = std::dynamic_pointer_cast<platform::CollectionView>(view);
                front = StormListView{collection, nullptr, collection};
            }
    return front;
}

bool storm_refreshing(const View& list)
{
    for (const auto& sub : list.subviews())
        if (auto strip = dynamic_cast<platform::RefreshComponent*>(sub.get()); strip && strip->isRefreshing())
            return true;
    return false;
}

// The records the list shows, one entry a cell (a section, in a list whose
// records take a section each), read from the cells as they are drawn: the
// list is scrolled through a screenful at a time and put back.
struct ShownRows {
    std::vector<std::vector<StormKey>> units;
};

ShownRows storm_readRows(const StormListView& list, bool recordPerSection)
{
    auto& scroll = *list.scroll;
    const auto offset = scroll.contentOffset();
    std::map<std::pair<int, int>, std::string> texts;
    const double top = -scroll.contentInset().top;
    const double end = std::max(top, scroll.contentSize().height + scroll.contentInset().bottom - scroll.bounds().height);
    const double stride = std::max(40.0, scroll.bounds().height * 0.8);
    for (double y = top;; y = std::min(end, y + stride)) {
        scroll.setContentOffset({offset.x, y});
        scroll.layoutIfNeeded();
        for (const auto& [path, cell] : list.visibleCells())
            if (!texts.count({path.section, path.row}))
                storm_collectText(*cell, texts[{path.section, path.row}]);
        if (y >= end)
            break;
    }
    scroll.setContentOffset(offset);
    scroll.layoutIfNeeded();

    ShownRows shown;
    int section = -1;
    for (const auto& [place, text] : texts) {
        auto keys = keysIn(text);
        if (!recordPerSection) {
            if (!keys.empty())
                shown.units.push_back(keys);
            continue;
        }
        if (place.first != section) {
            section = place.first;
            shown.units.emplace_back();
        }
        for (const auto& key : keys)
            if (std::find(shown.units.back().begin(), shown.units.back().end(), key) == shown.units.back().end())
                shown.units.back().push_back(key);
    }
    std::erase_if(shown.units, [](const auto& unit) { return unit.empty(); });
    return shown;
}

class StormWalker {
public:
    StormWalker(AppHarness& app, const StormRow& row, std::uint32_t seed)
        : app_(app), row_(row), seed_(seed), random_(seed), server_(app.server(), row.lists, seed)
    {
    }

    StormResult walk(int steps);

private:
    enum class Action { PullDown, PullUp, Switch, Tap, Leave, Pause };

    void note(const std::string& line) { log_.push_back("#" + std::to_string(step_) + " " + line); }
    void fail(const std::string& what)
    {
        if (!failure_.empty())
            return;
        failure_ = what;
        failedStep_ = step_;
        screenAtFailure_ = app_.ui().dump();
    }
    int draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    void openList();
    bool shownSegment(const std::string& title) const;
    bool goBack();
    void settle();
    // Closes what a step opened over the list: an alert or a sheet by its
    // cancel, the payment chooser by its close button.
    void answerPopups();
    void act(Action action);
    void pullDown();
    void pullUp();
    void tapRow();
    // After a settled step the rows must also be the selected segment's.
    void checkRows(bool settled = false);
    // The rows drawn against the rows the list state holds.
    void checkHeld(const StormListView& list, const ShownRows& shown, const ListState& model);
    // The segment shown as the app tells it: a segmented control's selection,
    // else the list state's own; none where neither tells.
    std::optional<int> selectedSegment(const std::shared_ptr<ListState>& model) const;
    void checkIdle();
    void checkPageAsked();
    // Whether the answer gives the list a page without records.
    bool emptyPage(const StormServer::Answer& answer) const;
    // Nothing under way: no request, and no reply waiting to show its rows
    // (its overlay or its pull indicator would still show).
    bool idle() const;
    // Whether a first page without records may have replaced the segment's
    // rows: one of the answers from `seen` (the answers there were when its
    // page-1 rows last showed with nothing under way) up to `until`.
    bool firstPageEmptiedSince(int segment, std::size_t seen,
                               std::size_t until = std::numeric_limits<std::size_t>::max()) const;
    std::string report() const;

    AppHarness& app_;
    const StormRow& row_;
    std::uint32_t seed_;
    std::mt19937 random_;
    StormServer server_;
    int step_ = 0;
    int segment_ = 0;
    std::vector<std::string> log_;
    std::string failure_;
    std::string screenAtFailure_;
    int failedStep_ = 0;
    // A pull-up made while nothing was under way: the pages the list showed then.
    struct PendingPage {
        int step;
        int segment;
        int shownPages;
        std::size_t pageOneSeen;
        std::size_t answersBefore;
        // The page of the request the pull-up started, as the app asked it.
        std::optional<int> asked = {};
    };
    std::optional<PendingPage> pendingPage_;
    // How many answers there were when each segment last showed rows of its
    // first page with nothing under way, all earlier replies taken.
    std::map<int, std::size_t> pageOneSeen_;
    // The rows the last check read, and at which step: nothing has run since
    // when the next step begins, so a pull-up then reads them from here.
    std::optional<ShownRows> lastShown_;
    int lastShownStep_ = -1;
    int tapsWithEvidence_ = 0;
    // What a pull asked is read from the requests the app started, as it sent
    // them, for a request the app cancelled may still reach the stand-in later.
    std::size_t startCount() const { return platform::testing::StartedRequests::count(); }
    // The first page request of the list started since `from`, as the segment
    // and the page it asks for.
    std::optional<std::pair<int, int>> pageStartedSince(std::size_t from) const;
    // The addresses of the requests the app started since `from`, parsed.
    std::vector<platform::Url> startedSince(std::size_t from) const;
};

void StormWalker::answerPopups()
{
    for (int i = 0; i < 5; ++i) {
        if (auto alert = app_.ui().alert()) {
            note("alert \"" + alert->message() + "\" cancelled");
            if (!app_.ui().answerAlert("取消"))
                app_.ui().answerAlert(0);
        } else if (app_.ui().sheet()) {
            note("sheet cancelled");
            if (!app_.ui().answerSheet("取消"))
                app_.ui().answerSheet(0);
        } else if (!app_.ui().findAllByClass("payView").empty()) {
            note(app_.ui().tap("payCloseImg") ? "payment chooser closed" : "payment chooser would not close");
        } else {
            return;
        }
        app_.ui().wait(platform::Transition::kDuration);
    }
}

// Lets every request be answered and every delayed step, toast and indicator run out.
void StormWalker::settle()
{
    for (int round = 0; round < 4; ++round) {
        if (!platform::testing::waitForRequests(15))
            fail("requests still under way after 15 s");
        answerPopups();
        app_.ui().wait(2.5);
        if (platform::FormRequest::inFlightCount() == 0 && !app_.ui().alert() && !app_.ui().sheet())
            return;
    }
}

// Back as a person goes back: the top bar's back button, else the swipe back.
bool StormWalker::goBack()
{
    auto& ui = app_.ui();
    if (ui.back())
        return true;
    // The article page draws its back button in a toolbar that shows only
    // once the reader goes back up the page, which a short page never lets
    // happen: the system's swipe from the left edge goes back there.
    auto top = ui.topScreen();
    auto stack = top ? top->navigationController() : nullptr;
    if (!stack || stack->viewControllers().size() < 2)
        return false;
    stack->popViewControllerAnimated(true);
    return true;
}

// Whether the segment of that title is the one selected, where a segmented
// control shows it (a channel bar's buttons are taken at their word).
bool StormWalker::shownSegment(const std::string& title) const
{
    for (const auto& view : app_.ui().findAllByClass("SegmentedControl")) {
        auto control = std::dynamic_pointer_cast<platform::SegmentedControl>(view);
        for (int i = 0; i < control->numberOfSegments(); ++i)
            if (control->titleForSegment(i) == title)
                return control->selectedSegmentIndex() == i;
    }
    return true;
}

void StormWalker::openList()
{
    server_.setCalm(true);
    row_.open(app_);
    settle();
    // A list the launch loaded before the storm began starts again from the storm's pages.
    if (app_.ui().pullDown())
        settle();
    server_.setCalm(false);
    segment_ = 0;
}

StormResult StormWalker::walk(int steps)
{
    platform::NetSettings::setTimeoutScaleRule(
        [lists = row_.lists](const platform::Url& requested) -> std::optional<double> {
            for (const StormList& list : lists)
                if (requested.path() == list.path)
                    return platform::testing::slowed(kStormTimeOutScale);
            return std::nullopt;
        });
    server_.setTimeOutHold(platform::testing::slowed(kStormTimeOutHold));
    row_.prepare(app_);
    openList();
    if (!storm_frontList(app_.ui())) {
        fail("the list did not open");
        return {false, report()};
    }
    checkRows();
    for (step_ = 1; step_ <= steps && failure_.empty(); ++step_) {
        server_.setStep(step_);
        const int roll = draw(100);
        Action action = roll < 22   ? Action::PullDown
                        : roll < 52 ? Action::PullUp
                        : roll < 64 ? Action::Switch
                        : roll < 82 ? Action::Tap
                        : roll < 88 ? Action::Leave
                                    : Action::Pause;
        if (action == Action::Switch && row_.segments.size() < 2)
            action = Action::PullUp;
        act(action);
        if (!failure_.empty())
            break;
        // Half the steps let everything come in; the others go on at once, so
        // requests overlap and replies overtake one another.
        if (draw(2) == 0) {
            settle();
            checkPageAsked();
            checkRows(true);
            checkIdle();
        } else {
            platform::RunLoop::main().drain();
            checkRows();
        }
    }
    settle();
    if (failure_.empty()) {
        checkRows(true);
        checkIdle();
    }
    if (failure_.empty() && row_.rowsOpen && tapsWithEvidence_ == 0 && steps >= 100)
        fail("no tap on a row ever opened or asked for a record");
    return {failure_.empty(), report()};
}

void StormWalker::act(Action action)
{
    auto& ui = app_.ui();
    switch (action) {
    case Action::PullDown:
        pullDown();
        break;
    case Action::PullUp:
        pullUp();
        break;
    case Action::Switch: {
        const int next = draw(static_cast<int>(row_.segments.size()));
        const auto& title = row_.segments[static_cast<std::size_t>(next)];
        if (ui.tap(title) && shownSegment(title)) {
            segment_ = next;
            note("switch to " + title);
        } else {
            note("switch to " + title + " (not shown)");
        }
        break;
    }
    case Action::Tap:
        tapRow();
        break;
    case Action::Leave:
        note("leave and come back");
        if (row_.leave)
            row_.leave(app_);
        else
            goBack();
        ui.wait(platform::Transition::kDuration);
        if (draw(2) == 0)
            settle();
        answerPopups();
        row_.open(app_);
        if (!row_.keepsSegment)
            segment_ = 0;
        break;
    case Action::Pause: {
        const double seconds = draw(2) == 0 ? 0.3 : 1.1;
        note("pause " + std::to_string(seconds) + " s");
        platform::RunLoop::main().drain();
        ui.wait(seconds);
        break;
    }
    }
}

void StormWalker::pullDown()
{
    auto& ui = app_.ui();
    // The walk's own list: its cells show the storm's records (a row's tap
    // may have taken the reader to another tab's list).
    const auto front = storm_frontList(ui);
    bool ours = false;
    if (front)
        for (const auto& [path, cell] : front->visibleCells()) {
            std::string text;
            storm_collectText(*cell, text);
            ours = ours || !keysIn(text).empty();
        }
    const bool atRest = idle() && ours && storm_hasHeader(*front->scroll);
    const auto before = startCount();
    if (!ui.pullDown()) {
        note("pull-down (no list)");
        return;
    }
    note("pull-down");
    // A list at rest in front asks for its first page the moment it is pulled
    // down: a pull that asks nothing is a list that no longer takes the reader's pulls.
    if (atRest && !pageStartedSince(before))
        fail("a pull-down of the list at rest asked the server nothing");
}

void StormWalker::pullUp()
{
    auto& ui = app_.ui();
    std::optional<PendingPage> pending;
    if (idle())
        if (auto list = storm_frontList(ui)) {
            const ShownRows shown = lastShown_ && lastShownStep_ == step_ - 1
                                        ? *lastShown_
                                        : storm_readRows(*list, row_.recordPerSection);
            std::set<int> pages;
            for (const auto& unit : shown.units)
                for (const auto& key : unit)
                    pages.insert(key.page);
            pending = PendingPage{step_, segment_, pages.empty() ? 0 : *pages.rbegin(), pageOneSeen_[segment_], 0, std::nullopt};
        }
    std::size_t startsBefore = 0;
    const bool pulled = ui.pullUp([&] {
        // The drag's time may have brought the list's screen back into view or
        // run a countdown out, which loads the list by itself.
        if (pending && !idle())
            pending.reset();
        if (pending)
            pending->answersBefore = server_.answers().size();
        startsBefore = startCount();
    });
    if (!pulled) {
        note("pull-up (no list)");
        return;
    }
    note("pull-up");
    if (pending) {
        // What the finger's letting go started, and nothing else, is the pull-up's.
        if (const auto asked = pageStartedSince(startsBefore); asked && asked->first == pending->segment)
            pending->asked = asked->second;
        pendingPage_ = pending;
        if (platform::FormRequest::inFlightCount() == 0)
            return;
        // The page's request reaches the server at once; wait for it briefly,
        // so that it is drawn for this step.
        platform::testing::waitFor([&] { return server_.answers().size() > pending->answersBefore; }, 0.3);
    }
}

void StormWalker::tapRow()
{
    auto& ui = app_.ui();
    auto list = storm_frontList(ui);
    if (!list) {
        note("tap (no list)");
        return;
    }
    std::vector<std::pair<std::shared_ptr<View>, StormKey>> cells;
    for (const auto& [path, cell] : list->visibleCells()) {
        std::string text;
        storm_collectText(*cell, text);
        auto keys = keysIn(text);
        if (keys.size() == 1)
            cells.emplace_back(cell, keys.front());
    }
    if (cells.empty()) {
        note("tap (no row)");
        return;
    }
    auto [cell, key] = cells[static_cast<std::size_t>(draw(static_cast<int>(cells.size())))];
    std::shared_ptr<View> target = cell;
    std::string what = "row";
    if (!row_.rowButtons.empty() && draw(2) == 0) {
        const auto& title = row_.rowButtons[static_cast<std::size_t>(draw(static_cast<int>(row_.rowButtons.size())))];
        // The button of that title or picture inside the chosen row.
        for (const auto& button : ui.findAll(title))
            for (auto up = button; up; up = up->superview())
                if (up == cell) {
                    target = button;
                    what = "\"" + title + "\" of the row";
                }
    }
    const auto screenBefore = ui.topScreen();
    // The server keeps only its latest requests: start the tap's own record afresh.
    app_.server().clearRequests();
    const std::size_t startsBefore = startCount();
    if (!ui.tap(target)) {
        note("tap " + what + " " + storm_keyText(key) + " (blocked)");
        return;
    }
    note("tap " + what + " showing " + storm_keyText(key));
    ui.wait(platform::Transition::kDuration);
    platform::testing::waitForRequests(5);

    // What the tap opened or asked the server for names the record it acted on.
    // Only requests the app started since the tap count: one an earlier
    // step's page started may reach the stand-in late, in this step.
    std::set<std::pair<std::string, std::string>> started;
    for (const auto& address : startedSince(startsBefore))
        started.emplace(address.path(), address.query());
    std::vector<StormKey> evidence;
    const auto requests = app_.server().requests();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (!started.contains({requests[i].path, requests[i].query}))
            continue;
        // The session token is random hex, whose runs of digits name no record.
        std::string text = requests[i].path;
        for (const auto& [name, value] : requests[i].queryParams)
            if (name != "Token")
                text += "\n" + value;
        for (const auto& [name, value] : requests[i].formFields)
            if (name != "Token")
                text += "\n" + value;
        if (requests[i].formFields.empty())
            text += "\n" + std::string(requests[i].body);
        for (const auto& found : numbersIn(text))
            evidence.push_back(found);
    }
    const bool moved = ui.topScreen() != screenBefore;
    if (moved) {
        std::string shown;
        if (auto top = ui.topScreen())
            storm_collectText(*top->view(), shown);
        for (const auto& found : keysIn(shown))
            evidence.push_back(found);
    }
    for (const auto& found : evidence)
        if (!(found == key))
            fail("a tap on the row showing " + storm_keyText(key) + " acted on " + storm_keyText(found));
    if (!evidence.empty())
        ++tapsWithEvidence_;
    answerPopups();
    if (moved && ui.topScreen() != screenBefore) {
        std::string stack;
        for (const auto& name : ui.navigationStack())
            stack += " " + name;
        const bool back = goBack();
        ui.wait(platform::Transition::kDuration);
        note("back from" + stack + (back ? "" : " (no back button)\n" + ui.dump()));
        answerPopups();
    }
}

void StormWalker::checkRows(bool settled)
{
    if (!failure_.empty())
        return;
    auto list = storm_frontList(app_.ui());
    if (!list)
        return;
    const auto shown = storm_readRows(*list, row_.recordPerSection);
    lastShown_ = shown;
    lastShownStep_ = step_;
    const int segment = shown.units.empty() || shown.units.front().empty() ? segment_ : shown.units.front().front().segment;
    std::set<int> counted;
    for (const auto& answer : server_.answers())
        if (answer.segment == segment && ((row_.emptyCounted && emptyPage(answer)) ||
                                          (row_.refusalCounted && answer.outcome == StormOutcome::Refused)))
            counted.insert(answer.page);
    // A first page without records is a page shown, of no rows.
    if (firstPageEmptiedSince(segment, pageOneSeen_[segment]))
        counted.insert(1);

    std::set<int> seen;
    std::optional<StormKey> last;
    for (const auto& unit : shown.units) {
        if (unit.size() != 1) {
            std::string keys;
            for (const auto& key : unit)
                keys += " " + storm_keyText(key);
            fail("one row shows several records:" + keys);
            return;
        }
        const StormKey key = unit.front();
        if (!seen.insert(key.number()).second)
            return fail("the record " + storm_keyText(key) + " shows twice");
        if (key.index >= StormKey::kMisshapenIndex)
            return fail("the record " + storm_keyText(key) + " of a reply of the wrong shape shows");
        if (key.index >= StormKey::kRefusedIndex)
            return fail("the refused record " + storm_keyText(key) + " shows");
        // A list may keep showing a segment's rows while another loads, as
        // long as a tap acts on what shows; it never mixes two segments.
        if (last && key.segment != last->segment)
            return fail("the rows " + storm_keyText(*last) + " and " + storm_keyText(key) +
                        " of two segments show together");
        // A row whose record a list draws without the shown field (a vote
        // item among favourite articles) names no record, so indexes may jump.
        if (last) {
            if (key.page < last->page || (key.page == last->page && key.index < last->index))
                return fail("the row " + storm_keyText(key) + " follows " + storm_keyText(*last) +
                            ", out of the server's order");
            for (int gap = last->page + 1; gap < key.page; ++gap)
                if (!counted.count(gap))
                    return fail("page " + std::to_string(gap) + " is skipped before " + storm_keyText(key));
        } else {
            for (int gap = 1; gap < key.page; ++gap)
                if (!counted.count(gap))
                    return fail("page " + std::to_string(gap) + " is skipped before " + storm_keyText(key));
        }
        last = key;
    }
    if (!shown.units.empty() && shown.units.front().front().page == 1 && idle())
        pageOneSeen_[segment] = server_.answers().size();

    // The list in front is another screen's while the walk's own cannot be
    // reached (a tab's overlay kept a finger off the tab bar): it shows none
    // of the storm's records.
    const auto model = row_.model ? row_.model(app_, *list->scroll) : nullptr;
    if (row_.model && !model && !shown.units.empty())
        return fail("the list's state was not found among the screens");
    if (settled && row_.segments.size() >= 2)
        if (const auto selected = selectedSegment(model))
            for (const auto& unit : shown.units)
                if (unit.front().segment != *selected)
                    return fail("the row " + storm_keyText(unit.front()) + " shows while the segment " +
                                row_.segments.at(static_cast<std::size_t>(*selected)) + " is selected");
    if (model)
        checkHeld(*list, shown, *model);
}

void StormWalker::checkHeld(const StormListView& list, const ShownRows& shown, const ListState& model)
{
    const auto held = static_cast<int>(model.rowCount(model.shownSegment()));
    // Rows drawn without a record's key (a grid row, a vote item drawn without
    // its title) may stand for the records missing from the keys read.
    int keyless = 0;
    if (list.table && !row_.recordPerSection) {
        int drawn = 0;
        for (int section = 0; section < list.table->numberOfSections(); ++section)
            drawn += list.table->numberOfRowsInSection(section);
        if (drawn != held)
            return fail("the table has " + std::to_string(drawn) + " rows while its list holds " +
                        std::to_string(held) + " for the segment shown");
        keyless = drawn - static_cast<int>(shown.units.size());
    }
    if (static_cast<int>(shown.units.size()) > held)
        return fail(std::to_string(shown.units.size()) + " records show while the list holds " + std::to_string(held));
    // Within a page every record shows, up to the last the server sent.
    std::map<std::pair<int, int>, std::set<int>> pages;
    for (const auto& unit : shown.units)
        pages[{unit.front().segment, unit.front().page}].insert(unit.front().index);
    const auto answers = server_.answers();
    int missing = 0;
    std::string where;
    for (const auto& [page, indexes] : pages) {
        int sent = *indexes.rbegin() + 1;
        for (const auto& answer : answers)
            if (answer.segment == page.first && answer.page == page.second && answer.outcome == StormOutcome::Sample)
                sent = std::max(sent, answer.records);
        for (int index = 0; index < sent; ++index)
            if (!indexes.count(index)) {
                ++missing;
                if (where.empty())
                    where = storm_keyText({page.first, page.second, index});
            }
    }
    if (missing > keyless)
        fail("the record " + where + " is missing from its page (" + std::to_string(missing) + " missing)");
}

std::optional<int> StormWalker::selectedSegment(const std::shared_ptr<ListState>& model) const
{
    for (const auto& view : app_.ui().findAllByClass("SegmentedControl")) {
        auto control = std::dynamic_pointer_cast<platform::SegmentedControl>(view);
        const int index = control->selectedSegmentIndex();
        if (index < 0 || index >= control->numberOfSegments())
            continue;
        for (std::size_t i = 0; i < row_.segments.size(); ++i)
            if (row_.segments[i] == control->titleForSegment(index))
                return static_cast<int>(i);
    }
    // A list state of fewer segments than the walk's holds the last of them
    // (the favourite shops and goods after the articles of another list).
    const int segments = static_cast<int>(row_.segments.size());
    if (model && model->segmentCount() >= 2 && model->segmentCount() <= segments)
        return model->shownSegment() + segments - model->segmentCount();
    // A list of one segment tells none: a tap on a title may have missed its tab.
    return std::nullopt;
}

bool StormWalker::idle() const
{
    auto front = storm_frontList(app_.ui());
    return platform::FormRequest::inFlightCount() == 0 && app_.ui().overlayText().empty() &&
           !(front && storm_refreshing(*front->scroll));
}

bool StormWalker::emptyPage(const StormServer::Answer& answer) const
{
    return answer.outcome == StormOutcome::Empty || answer.outcome == StormOutcome::ObjectForList ||
           answer.outcome == StormOutcome::MissingList ||
           (answer.outcome == StormOutcome::Sample && answer.page > row_.lists.front().pages) ||
           // HTTP 500 comes as a reply, whose text is no JSON.
           (row_.unreadableIsEmpty &&
            (answer.outcome == StormOutcome::NotJson || answer.outcome == StormOutcome::Status500));
}

bool StormWalker::firstPageEmptiedSince(int segment, std::size_t seen, std::size_t until) const
{
    const auto answers = server_.answers();
    for (std::size_t i = seen; i < std::min(until, answers.size()); ++i)
        if (answers[i].segment == segment && answers[i].page == 1 && emptyPage(answers[i]))
            return true;
    return false;
}

void StormWalker::checkIdle()
{
    if (!failure_.empty())
        return;
    if (const auto overlay = app_.ui().overlayText(); !overlay.empty())
        return fail("the overlay \"" + overlay + "\" stays with nothing under way");
    if (auto list = storm_frontList(app_.ui()); list && storm_refreshing(*list->scroll))
        return fail("a refresh indicator stays with nothing under way");
}

void StormWalker::checkPageAsked()
{
    if (!pendingPage_ || !failure_.empty())
        return;
    const PendingPage pending = *std::exchange(pendingPage_, std::nullopt);
    const auto answers = server_.answers();
    const std::optional<int> asked = pending.asked;
    if (!asked)
        return;
    // The step of the last first page before the pull-up that could start the
    // list again: a first page that fails leaves the rows and their count.
    int lastFirst = -1;
    for (std::size_t i = 0; i < pending.answersBefore && i < answers.size(); ++i)
        if (answers[i].segment == pending.segment && answers[i].page == 1 &&
            (answers[i].outcome == StormOutcome::Sample || emptyPage(answers[i])))
            lastFirst = answers[i].step;
    std::set<int> allowed{pending.shownPages + 1};
    // A list whose first page came without records has shown page 1.
    if (pending.shownPages == 0 && firstPageEmptiedSince(pending.segment, pending.pageOneSeen, pending.answersBefore))
        allowed.insert(2);
    for (const auto& answer : answers)
        if (answer.segment == pending.segment && answer.step >= lastFirst && answer.step < pending.step &&
            answer.page > pending.shownPages &&
            ((row_.emptyCounted && emptyPage(answer)) || (row_.refusalCounted && answer.outcome == StormOutcome::Refused)))
            allowed.insert(answer.page + 1);
    if (!allowed.count(*asked)) {
        std::string expected;
        for (int page : allowed)
            expected += " " + std::to_string(page);
        fail("a pull-up after " + std::to_string(pending.shownPages) + " pages shown asked for page " +
             std::to_string(*asked) + " (expected" + expected + ")");
    }
}

std::vector<platform::Url> StormWalker::startedSince(std::size_t from) const
{
    std::vector<platform::Url> addresses;
    for (const auto& url : platform::testing::StartedRequests::since(from))
        if (auto address = platform::Url::parse(url))
            addresses.push_back(std::move(*address));
    return addresses;
}

std::optional<std::pair<int, int>> StormWalker::pageStartedSince(std::size_t from) const
{
    for (const auto& address : startedSince(from)) {
        devserver::RecordedRequest asked;
        asked.method = "GET";
        asked.path = address.path();
        asked.query = address.query();
        for (const auto& [name, value] : storm_queryPairs(address.query()))
            asked.queryParams.emplace_back(name, value);
        for (const auto& list : row_.lists)
            if (asked.path == list.path) {
                const int segment = list.segment ? list.segment(asked) : 0;
                const int page = std::max(1, platform::json::intValue(asked.queryValue(list.pageParam).value_or("1")));
                return std::pair{segment, page};
            }
    }
    return std::nullopt;
}

std::string StormWalker::report() const
{
    std::ostringstream out;
    const int steps = failure_.empty() ? step_ - 1 : failedStep_;
    out << row_.name << ", seed " << seed_ << ", step " << steps << ": "
        << (failure_.empty() ? "passed, " + std::to_string(tapsWithEvidence_) + " taps acted on their row" : failure_)
        << "\n";
    out << "Run it again: QUELMORA_STORM_SEED=" << seed_ << " QUELMORA_STORM_STEPS=" << steps
        << " --gtest_filter='*" << row_.name << "*'\nSteps:\n";
    for (const auto& line : log_)
        out << "  " << line << "\n";
    if (!screenAtFailure_.empty())
        out << "The screen then:\n" << screenAtFailure_;
    out << "Replies (step, segment, page, outcome, delay):\n";
    for (const auto& answer : server_.answers())
        out << "  #" << answer.step << " s" << answer.segment << " p" << answer.page << " " << nameOf(answer.outcome)
            << (answer.delay > 0 ? " after " + std::to_string(answer.delay) + " s" : "") << "\n";
    return out.str();
}

} // namespace

StormResult walkStorm(AppHarness& app, const StormRow& row, std::uint32_t seed, int steps)
{
    StormWalker walker(app, row, seed);
    return walker.walk(steps);
}
