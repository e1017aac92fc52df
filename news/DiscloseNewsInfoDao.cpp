/*
 * Maps DiscloseNewsInfo onto a table of twelve text columns through a list of member pointers, so
 * reads and writes walk the same columns. write and select each open the database, hold a Closer
 * until they return, and swallow exceptions. A failed write commits nothing, and a failed read
 * gives an empty list. The public reads build on select with rowid order, and the writes pass
 * write a lambda that binds their parameters.
 */
#include "news/DiscloseNewsInfoDao.h"

#include <algorithm>
#include <array>
#include <optional>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace {

using Field = std::optional<std::string> DiscloseNewsInfo::*;

// The table's columns in their order, each with the field it holds.
struct Column {
    const char* name;
    Field field;
};
// This order fixes both the INSERT's column list and its bind positions; a new field needs a row
// here to be stored or read.
constexpr std::array<Column, 12> kColumns{{
    {"discloseId", &DiscloseNewsInfo::discloseId},
    {"name", &DiscloseNewsInfo::name},
    {"photonumber", &DiscloseNewsInfo::photonumber},
    {"title", &DiscloseNewsInfo::title},
    {"content", &DiscloseNewsInfo::content},
    {"publishDateTime", &DiscloseNewsInfo::publishDateTime},
    {"image1", &DiscloseNewsInfo::image1},
    {"image2", &DiscloseNewsInfo::image2},
    {"image3", &DiscloseNewsInfo::image3},
    {"image4", &DiscloseNewsInfo::image4},
    {"image5", &DiscloseNewsInfo::image5},
    {"image6", &DiscloseNewsInfo::image6},
}};

std::string table()
{
    return BaseDao::kTableName;
}

// Closes the database when an operation ends, however it ends.
struct Closer {
    BaseDao& dao;
    ~Closer() { dao.closeDatabase(); }
};

} // namespace

template <class Bind>
void DiscloseNewsInfoDao::write(const std::string& sql, Bind bind)
{
    if (!openDatabase())
        return;
    // Made only after a successful open, and before the transaction, so it is destroyed last: the
    // transaction rolls back before the database closes.
    Closer closer{*this};
    try {
        SQLite::Transaction transaction(*db());
        {
            // The statement lives in its own scope so that it is destroyed before the commit.
            SQLite::Statement statement(*db(), sql);
            bind(statement);
            statement.exec();
        }
        transaction.commit();
    } catch (const std::exception&) {
        // The transaction's end rolled it back: nothing half-written remains.
    }
}

std::vector<DiscloseNewsInfo> DiscloseNewsInfoDao::select(const std::string& sql, const std::string* newsId)
{
    std::vector<DiscloseNewsInfo> records;
    if (!openDatabase())
        return records;
    Closer closer{*this};
    try {
        SQLite::Statement statement(*db(), sql);
        // Only the by-id query has a parameter; null means the query takes none.
        if (newsId)
            statement.bind(1, *newsId);
        while (statement.executeStep()) {
            DiscloseNewsInfo record;
            for (const Column& column : kColumns) {
                // Columns are looked up by name, so the column order of SELECT * does not matter;
                // a NULL leaves the field empty.
                SQLite::Column value = statement.getColumn(column.name);
                if (!value.isNull())
                    record.*column.field = value.getString();
            }
            records.push_back(std::move(record));
        }
    } catch (const std::exception&) {
        // A failure partway through gives an empty list rather than the rows read so far.
        records.clear();
    }
    return records;
}

std::vector<DiscloseNewsInfo> DiscloseNewsInfoDao::getDiscloseOfCollect()
{
    auto records = select("SELECT * FROM " + table() + " ORDER BY rowid", nullptr);
    // Ascending rowid reversed puts the highest rowid first.
    std::reverse(records.begin(), records.end());
    return records;
}

DiscloseNewsInfo DiscloseNewsInfoDao::getDiscloseDetailByNewsId(const std::string& newsId)
{
    auto records = select("SELECT * FROM " + table() + " WHERE discloseId = ? ORDER BY rowid", &newsId);
    // back() is the matching row with the highest rowid.
    return records.empty() ? DiscloseNewsInfo{} : records.back();
}

const DiscloseNewsInfo& DiscloseNewsInfoDao::addDiscloseWithDto(const DiscloseNewsInfo& dto)
{
    std::string names;
    std::string marks;
    // Builds "discloseId, name, …, image6" and twelve "?" marks, in column order.
    for (const Column& column : kColumns) {
        names += (names.empty() ? "" : ", ") + std::string(column.name);
        marks += marks.empty() ? "?" : ", ?";
    }
    write("INSERT INTO " + table() + " (" + names + ") VALUES (" + marks + ")", [&dto](SQLite::Statement& statement) {
        // SQLite parameter positions start at 1.
        int index = 1;
        for (const Column& column : kColumns) {
            const auto& value = dto.*column.field;
            if (value)
                statement.bind(index, *value);
            else
                statement.bind(index);
            ++index;
        }
    });
    // The caller's own record comes back whether or not the insert succeeded.
    return dto;
}

void DiscloseNewsInfoDao::removeDiscloseCollect()
{
    write("DELETE FROM " + table(), [](SQLite::Statement&) {});
}

void DiscloseNewsInfoDao::removeDiscloseCollectByNewsId(const std::string& newsId)
{
    write("DELETE FROM " + table() + " WHERE discloseId = ?",
          [&newsId](SQLite::Statement& statement) { statement.bind(1, newsId); });
}
