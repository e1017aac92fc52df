#pragma once

#include <filesystem>
#include <memory>

namespace SQLite {
class Database;
}

// Owns the connection to the tip database "BrevantoNews_2.db" in the documents
// folder. The connection is open only while one operation runs: openDatabase()
// at its start, closeDatabase() at its end.
class BaseDao {
public:
    // The table every store object works on, with its columns in order.
    static constexpr const char* kTableName = "interactiveTableName_New_1";

    // Finds or creates the database file and its table; the connection ends closed.
    BaseDao();
    virtual ~BaseDao();
    BaseDao(const BaseDao&) = delete;
    BaseDao& operator=(const BaseDao&) = delete;

    // Opens the connection and makes sure the table is there; false when the
    // file cannot be opened as a database or the table cannot be made, and
    // then the connection stays closed.
    bool openDatabase();
    // Closes the connection when it is open.
    void closeDatabase();

    // The open connection, or null between operations.
    SQLite::Database* db() const { return db_.get(); }
    const std::filesystem::path& databasePath() const { return path_; }

private:
    std::filesystem::path path_;
    std::unique_ptr<SQLite::Database> db_;
};
