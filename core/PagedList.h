#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/ListState.h"

// One page as the screen read it from a reply.
template <class Record>
struct ListPage {
    ListState::Outcome outcome = ListState::Outcome::Page;
    std::vector<std::shared_ptr<Record>> records;

    static ListPage of(std::vector<std::shared_ptr<Record>> records) { return {ListState::Outcome::Page, std::move(records)}; }
    static ListPage refused() { return {ListState::Outcome::Refused, {}}; }
    static ListPage unreadable() { return {ListState::Outcome::Unreadable, {}}; }
    // The page a reply's code gives (`ReplyCode`): nothing that could be read
    // without a code, a refusal for any code but 0, and for 0 the records that
    // `read()` makes of the reply (read only then).
    template <class Read>
    static ListPage ofCode(std::optional<long long> code, Read&& read)
    {
        if (!code)
            return unreadable();
        if (*code != 0)
            return refused();
        return of(std::forward<Read>(read)());
    }
};

// What a paged list asks of the screen that shows it. The screen keeps its own
// addresses, reply readers and messages; the list keeps the bookkeeping.
template <class Record>
class PagedListDelegate {
public:
    virtual ~PagedListDelegate() = default;

    // An unstarted request for `page` (from 1) of `segment`; the list sets its callbacks.
    virtual std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) = 0;
    // Reads the reply to `page` of `segment`, when it still answers the list as
    // it is; messages and other effects of the reply belong here.
    virtual ListPage<Record> readPage(int segment, int page, platform::FormRequest& reply) = 0;
    // The shown rows changed: the table reloads now, as its rows are read from
    // the list.
    virtual void reloadRows() = 0;
    // The reply's rows have just shown (or its refusal has been taken).
    virtual void pageShown(int segment, int page, ListState::Outcome outcome)
    {
        (void)segment, (void)page, (void)outcome;
    }
    // The request of `page` of `segment` failed (no connection, time-out, could not be built).
    virtual void pageFailed(int segment, int page, platform::FormRequest& request)
    {
        (void)segment, (void)page, (void)request;
    }
    // A pull-down (the header's own refresh among them) is about to ask for
    // the first pages: what the screen loads beside its list on a pull-down.
    virtual void pulledDown() {}
};

// A paged list of records: the list state with the rows of every segment.
// The table's rows are the shown segment's rows, and what a tap, a row's
// button or a swipe acts on is looked up here, so it is the record drawn.
template <class Record>
class PagedList final : public ListState {
public:
    using Rows = std::vector<std::shared_ptr<Record>>;

    // The delegate is held weakly.
    static std::shared_ptr<PagedList> create(std::weak_ptr<PagedListDelegate<Record>> delegate, Rules rules)
    {
        return std::make_shared<PagedList>(std::move(delegate), rules);
    }
    PagedList(std::weak_ptr<PagedListDelegate<Record>> delegate, Rules rules)
        : ListState(rules), delegate_(std::move(delegate)), rows_(static_cast<std::size_t>(rules.segments > 1 ? rules.segments : 1)),
          waiting_(rows_.size())
    {
    }

    const Rows& rows() const { return rows_[static_cast<std::size_t>(shownSegment())]; }
    const Rows& rows(int segment) const { return rows_.at(static_cast<std::size_t>(segment)); }
    std::size_t size() const { return rows().size(); }
    std::size_t rowCount(int segment) const override { return rows(segment).size(); }
    // The record of a shown row, or null when the row is not there. A table asks
    // for every row at each load, so it is lent, not shared: copy it to keep it.
    const std::shared_ptr<Record>& recordAt(int row) const
    {
        static const std::shared_ptr<Record> none;
        const auto& shownRows = rows();
        if (row < 0 || static_cast<std::size_t>(row) >= shownRows.size())
            return none;
        return shownRows[static_cast<std::size_t>(row)];
    }
    // Takes a shown row out (the caller deletes it from the table in the same step).
    std::shared_ptr<Record> removeRow(int row)
    {
        auto record = recordAt(row);
        if (record) {
            auto& shownRows = rows_[static_cast<std::size_t>(shownSegment())];
            shownRows.erase(shownRows.begin() + row);
        }
        return record;
    }

    // Puts a record back among the shown rows at `row` (or last); the caller reloads the table.
    void insertRow(std::size_t row, std::shared_ptr<Record> record)
    {
        auto& shownRows = rows_[static_cast<std::size_t>(shownSegment())];
        shownRows.insert(shownRows.begin() + static_cast<std::ptrdiff_t>(std::min(row, shownRows.size())), std::move(record));
    }

protected:
    std::shared_ptr<platform::FormRequest> makeRequest(int segment, int page) override
    {
        auto delegate = delegate_.lock();
        return delegate ? delegate->pageRequest(segment, page) : nullptr;
    }
    Reading read(int segment, int page, platform::FormRequest& request) override
    {
        auto delegate = delegate_.lock();
        auto& waiting = waiting_[static_cast<std::size_t>(segment)];
        waiting = delegate ? delegate->readPage(segment, page, request) : ListPage<Record>::unreadable();
        return {waiting.outcome, waiting.records.size()};
    }
    void commit(int segment, int page) override
    {
        auto& list = rows_[static_cast<std::size_t>(segment)];
        auto records = std::exchange(waiting_[static_cast<std::size_t>(segment)].records, {});
        if (page == 1)
            list = std::move(records);
        else
            list.insert(list.end(), records.begin(), records.end());
    }
    void drop(int segment) override { waiting_[static_cast<std::size_t>(segment)] = {}; }
    void clearRows(int segment) override { rows_[static_cast<std::size_t>(segment)].clear(); }
    void reloadRows() override
    {
        if (auto delegate = delegate_.lock())
            delegate->reloadRows();
    }
    void shown(int segment, int page, Outcome outcome) override
    {
        if (auto delegate = delegate_.lock())
            delegate->pageShown(segment, page, outcome);
    }
    void failed(int segment, int page, platform::FormRequest& request) override
    {
        if (auto delegate = delegate_.lock())
            delegate->pageFailed(segment, page, request);
    }
    void pullingDown() override
    {
        if (auto delegate = delegate_.lock())
            delegate->pulledDown();
    }
    const void* rowRecord(int segment, int row) const override
    {
        const auto& list = rows(segment);
        if (row < 0 || static_cast<std::size_t>(row) >= list.size())
            return nullptr;
        return list[static_cast<std::size_t>(row)].get();
    }

private:
    std::weak_ptr<PagedListDelegate<Record>> delegate_;
    std::vector<Rows> rows_;
    std::vector<ListPage<Record>> waiting_;
};

// The shown rows of a list not made yet give none: a table may ask for its
// rows before its screen has set its list up.
template <class Record>
const std::vector<std::shared_ptr<Record>>& shownRows(const std::shared_ptr<PagedList<Record>>& list)
{
    static const std::vector<std::shared_ptr<Record>> none;
    return list ? list->rows() : none;
}
