#include "news/BaseDao.h"

#include <SQLiteCpp/Database.h>

#include "platform/foundation/AppPaths.h"

namespace {

constexpr const char* kFileName = "BrevantoNews_2.db";
// A second store object or another process may hold the file a moment.
constexpr int kBusyTimeoutMilliseconds = 2000;

} // namespace

BaseDao::BaseDao()
    : path_(platform::AppPaths::documents() / kFileName)
{
    // Opening creates the file and the table when they are missing.
    if (openDatabase())
        closeDatabase();
}

BaseDao::~BaseDao() = default;

bool BaseDao::openDatabase()
{
    closeDatabase();
    try {
        auto db = std::make_unique<SQLite::Database>(path_.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db->setBusyTimeout(kBusyTimeoutMilliseconds);
        // The table is made whenever it is missing, not only with a new file,
        // so that a file left without it (an older install, an interrupted
        // first run) still stores tips. A file that is not a database fails
        // here and is left as it is.
        db->exec(std::string("CREATE TABLE IF NOT EXISTS ") + kTableName +
                 " (discloseId TEXT, name TEXT, photonumber TEXT, title TEXT, content TEXT, publishDateTime TEXT,"
                 " image1 TEXT, image2 TEXT, image3 TEXT, image4 TEXT, image5 TEXT, image6 TEXT)");
        db_ = std::move(db);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void BaseDao::closeDatabase()
{
    db_.reset();
}
