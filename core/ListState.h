#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class FormRequest;
class Hud;
class RefreshFooter;
class RefreshHeader;
class ScrollView;
} // namespace platform

// The bookkeeping every paged or segmented list shares; `PagedList` adds the
// rows. A list has one or more segments (tabs, segments of a control), one
// of them shown; each segment keeps its own rows, its own count of pages and
// at most one request under way.
//
// - A pull-down, a segment switch or any other first-page load supersedes
//   whatever its segment still asks for: the older request is cancelled and
//   its reply can reach nothing. A pull-up made while a page still loads
//   waits for it and asks for the page after it once it has shown; a failure
//   drops the waiting pull-up.
// - A reply is read as the page it asked for, in the segment it asked for. Its
//   rows change in the same step as the table reload (`showDelay` seconds
//   after the reply where a list shows its rows late), so a tap always finds
//   the record drawn in its row.
// - Pages counted: a shown page counts; a later page that comes back empty or
//   refused counts only where the list keeps counting such pages; after a
//   failed or unreadable page the count stays the number of pages shown, so
//   that the next pull-up asks for the page after the last shown one and no
//   page is added twice or skipped.
// - A list has one progress overlay, as a screen has: every request shows it
//   anew, and the first reply or failure hides it, also while another request
//   still runs (where the rows show late, when they show, unless the list hides
//   it at the reply); it goes too once no request is left under way.
// - The pull indicators belong to the requests that started them: they end
//   when the last of those ends, however the list went on meanwhile (or, where
//   the list ends its pulls on a timer, that long after the pull; where it
//   ends them at each answer, at the first).
// - Row heights: a list installed on a table names to it the record of each
//   row (row r of the first section is the shown segment's row r; where every
//   segment shows, section s is segment s), so the table keeps the height it
//   took for a record and a page appended costs its own rows, however long
//   the list. A screen whose table shows rows that are not the list's one for
//   one (a row of its own among them, an empty segment folded away), or whose
//   row height follows from more than the row's record and the table's width,
//   answers `recordForRowAtIndexPath` itself (null for a row to measure anew
//   at every load).
//
// Kept on purpose; each line says which lists it holds for:
// - Every list: a pull-down whose first page fails leaves the rows shown and
//   the count at the pages they make, and so does one that the server refuses
//   or that cannot be read, in the lists whose reader tells such a page apart
//   (below): counting 1 under the old rows made the next pull-up add page 2
//   twice.
// - Lists that read a reply code (`ListPage::ofCode` and the readers of the
//   orders, the coin store and the mall search): a later page that the server
//   refuses is asked for again by the next pull-up, unless the list keeps
//   counting refused pages: counting it would pass over its rows for good.
// - Those lists, and the comment list, which reads its reply as an object: a
//   first page that is not JSON keeps the rows shown, as a failure does: it is
//   no answer that the list holds nothing. The other lists read it as a page
//   with no rows.
// - The favourites and My activities: a favourite whose swipe removal fails
//   comes back to its row with a message. Only in My activities does one that
//   the server keeps (its reply without a result, or a result of 0) come back
//   too: the server still holds it.
//
// Requests end with the list state, which the screen owns.
class ListState : public std::enable_shared_from_this<ListState> {
public:
    struct Rules {
        int segments = 1;
        // Every segment shows at once (the sections of one table): a pull acts
        // on each of them, and the table reloads with the rows of any.
        bool pullsEverySegment = false;
        // A later page that comes back empty stays counted: the next pull-up
        // asks for the page after it.
        bool emptyPageCounts = false;
        // A later page that the server refuses stays counted likewise.
        bool refusedPageCounts = false;
        // Seconds from a reply to the moment its rows show; a segment listed
        // in `segmentShowDelays` takes its own.
        double showDelay = 0;
        std::vector<double> segmentShowDelays;
        // The pull indicators end this long after the pull, whatever the reply,
        // with a reload of the rows; unset, they end with the request they started.
        std::optional<double> pullEndsAfter;
        // Every reply or failure ends both pull indicators, though another
        // request of the pull still runs (unset, they end with the last).
        bool pullEndsAtEachAnswer = false;
        // The overlay "努力加载中..." while a request runs.
        bool showsProgress = false;
        // The overlay goes when a reply arrives, before its rows show late.
        bool progressEndsAtReply = false;
    };

    // How the pull-down header starts when it is installed.
    enum class HeaderStart {
        // Refreshing at once, which loads the shown segment's first page.
        Load,
        // Refreshing at once without asking for anything: the first reply or
        // failure of a request the list makes later ends it.
        WaitForFirstRequest,
        // Not refreshing.
        Idle,
    };

    // What a reply brought: a page of records (possibly none), a refusal by
    // the server, or nothing that could be read.
    enum class Outcome { Page, Refused, Unreadable };

    explicit ListState(Rules rules);
    virtual ~ListState();
    ListState(const ListState&) = delete;
    ListState& operator=(const ListState&) = delete;

    // Puts the pull-up footer and the pull-down header on the list; a table
    // also learns the record of each row (Row heights, above).
    void install(platform::ScrollView& list, HeaderStart start = HeaderStart::Load);
    // The pull actions of the header and the footer, on the shown segment (or on all).
    void pullDown();
    void pullUp();
    // The first page of `segment` asked for without a pull (a segment switch,
    // an event that changes the list).
    void loadFirstPage(int segment);
    // The table shows `segment`'s rows from now on (it reloads at once).
    void showSegment(int segment);
    // `segment` starts as a new, empty list: its request ends unanswered.
    void reset(int segment);

    int shownSegment() const { return shown_; }
    int segmentCount() const { return static_cast<int>(segments_.size()); }
    // The rows `segment` holds.
    virtual std::size_t rowCount(int segment) const = 0;
    // The page that `segment` asks for now, or else the pages it counts (from 1).
    int pageNumber(int segment) const;
    int pageNumber() const { return pageNumber(shown_); }
    bool loading(int segment) const;
    const std::shared_ptr<platform::RefreshHeader>& header() const { return header_; }
    const std::shared_ptr<platform::RefreshFooter>& footer() const { return footer_; }

protected:
    struct Reading {
        Outcome outcome = Outcome::Unreadable;
        std::size_t records = 0;
    };
    // The hooks of the typed list (PagedList).
    virtual std::shared_ptr<platform::FormRequest> makeRequest(int segment, int page) = 0;
    // Reads a current reply; its records wait until `commit` or `drop`.
    virtual Reading read(int segment, int page, platform::FormRequest& request) = 0;
    // The waiting records become the segment's rows (page 1 replaces them).
    virtual void commit(int segment, int page) = 0;
    virtual void drop(int segment) = 0;
    virtual void clearRows(int segment) = 0;
    // The shown rows changed (or the pull ended): the table reloads.
    virtual void reloadRows() = 0;
    virtual void shown(int segment, int page, Outcome outcome) = 0;
    virtual void failed(int segment, int page, platform::FormRequest& request) = 0;
    // A pull-down is about to ask for the first pages.
    virtual void pullingDown() = 0;
    // The record of `row` of `segment`'s rows, null past them.
    virtual const void* rowRecord(int segment, int row) const = 0;

private:
    enum class Pull { None, Down, Up };
    struct Load {
        int id = 0;
        int page = 1;
        std::shared_ptr<platform::FormRequest> request;
        std::optional<Reading> reading;
    };
    struct Segment {
        std::optional<Load> load;
        int counted = 0;
        bool pullUpWaits = false;
    };

    Segment& segment(int index);
    // The segments a pull acts on.
    std::vector<int> pulledSegments() const;
    bool isShown(int segment) const { return segment == shown_ || rules_.pullsEverySegment; }
    // The record a table's row shows (Row heights, above).
    const void* recordOfRow(int section, int row) const;
    void start(int segment, int page, Pull pull);
    // Ends the segment's request: cancelled when still running, the overlay
    // hidden when no request is left, the indicators it started ended unless
    // another request holds them.
    std::optional<Load> endLoad(int segment);
    void hideProgress();
    // A reply or a failure came: the overlay goes, and a header that waited
    // for the first request ends.
    void answered();
    // The request `id` no longer holds the indicators it held.
    void release(int id);
    void requestFinished(int segment, int id, platform::FormRequest& request);
    void requestFailed(int segment, int id, platform::FormRequest& request);
    void show(int segment, int id);
    void endPullLater(Pull pull);
    void endPull(Pull pull);

    Rules rules_;
    std::vector<Segment> segments_;
    int shown_ = 0;
    int lastId_ = 0;
    // The requests each pull indicator waits for.
    std::vector<int> headerOwners_;
    std::vector<int> footerOwners_;
    // The header refreshes until the first reply or failure (HeaderStart::WaitForFirstRequest).
    bool headerWaits_ = false;
    std::shared_ptr<platform::Hud> progress_;
    std::shared_ptr<platform::RefreshHeader> header_;
    std::shared_ptr<platform::RefreshFooter> footer_;
};
