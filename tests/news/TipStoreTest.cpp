/*
 * Tests DiscloseNewsInfoDao against a real SQLite file inside a temporary home, so the database
 * under the documents folder is absent when each test starts. Tips are built with tip() and stored
 * through the DAO. They are read back either through the DAO or directly with SQLiteCpp. ids()
 * reduces results to their ids in returned order, so order checks compare plain strings. readFile
 * compares raw bytes where the file must stay untouched. The cases cover table creation and column
 * order, newest-first reads, text lookup, deletion, sharing the file with other tables, and
 * failures that leave no partial row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "news/DiscloseNewsInfoDao.h"
#include "platform/foundation/AppPaths.h"
#include "platform/testing/TempHome.h"

namespace fs = std::filesystem;

namespace {

// Builds a fully filled record whose title comes from the id, so tip("B","b") has the title "标题
// B". Slots image3 to image6 hold the empty text rather than staying unset, which the round-trip
// comparison relies on.
DiscloseNewsInfo tip(const std::string& id, const std::string& text)
{
    DiscloseNewsInfo info;
    info.discloseId = id;
    info.name = "张三";
    info.photonumber = "13800138000";
    info.title = "标题 " + id;
    info.content = text;
    info.publishDateTime = "2026-03-01 08:00:00";
    info.image1 = "/home/Documents/baoliaoImageName1-0.png";
    info.image2 = "/home/Documents/baoliaoImageName1-1.png";
    info.image3 = info.image4 = info.image5 = info.image6 = "";
    return info;
}

// An unset id becomes "(nil)", so a missing id shows up in a failed comparison instead of throwing
// from value_or's absent branch.
std::vector<std::string> ids(const std::vector<DiscloseNewsInfo>& tips)
{
    std::vector<std::string> result;
    for (const auto& t : tips)
        result.push_back(t.discloseId.value_or("(nil)"));
    return result;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Binary mode with stream iterators reads every byte unchanged, so the comparison after a
    // failed open is exact.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TipStoreTest : public ::testing::Test {
protected:
    // Recomputed on each call from AppPaths::documents(), which home_ points at the temporary
    // home.
    fs::path file() const { return platform::AppPaths::documents() / "BrevantoNews_2.db"; }

    // Built before each test body and destroyed after it, so no test sees another test's database
    // file.
    platform::testing::TempHome home_;
};

} // namespace

TEST_F(TipStoreTest, TheFirstStoreMakesTheFileAndTheTableWithItsColumnsInOrder)
{
    // The file must not exist yet, otherwise the next assertion would not prove that the
    // constructor created it.
    ASSERT_FALSE(fs::exists(file()));
    DiscloseNewsInfoDao first;
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_EQ(first.db(), nullptr) << "the connection is closed between operations";
    first.addDiscloseWithDto(tip("A", "a"));

    SQLite::Database db(file().string());
    SQLite::Statement columns(db, "PRAGMA table_info(interactiveTableName_New_1)");
    std::vector<std::string> seen;
    while (columns.executeStep()) {
        seen.push_back(columns.getColumn("name").getString());
        EXPECT_EQ(columns.getColumn("type").getString(), "TEXT");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"discloseId", "name", "photonumber", "title", "content",
                                              "publishDateTime", "image1", "image2", "image3", "image4", "image5",
                                              "image6"}));

    // A second DAO over the existing file must neither recreate nor clear the table.
    DiscloseNewsInfoDao second;
    EXPECT_EQ(ids(second.getDiscloseOfCollect()), (std::vector<std::string>{"A"})) << "a second store keeps the rows";
}

TEST_F(TipStoreTest, TipsComeBackNewestFirstAndExactlyAsStored)
{
    DiscloseNewsInfoDao dao;
    // Quotes, apostrophes, a semicolon followed by a statement, comment dashes and a newline all
    // must come back byte for byte, which holds only if values are bound rather than spliced into
    // the SQL.
    DiscloseNewsInfo quoted = tip("C", "他说 \"别走\"，it's O'Neil's; DROP TABLE x; --\n第二行");
    quoted.name.reset(); // a field nobody set stays unset
    dao.addDiscloseWithDto(tip("A", "a"));
    dao.addDiscloseWithDto(tip("B", "b"));
    // addDiscloseWithDto returns the record it stored, and that record must equal its argument,
    // including the unset name.
    EXPECT_EQ(dao.addDiscloseWithDto(quoted), quoted);

    auto all = dao.getDiscloseOfCollect();
    // Stored in the order A, B, C and returned reversed.
    ASSERT_EQ(ids(all), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(all[0], quoted);
    EXPECT_EQ(all[1], tip("B", "b"));
    EXPECT_EQ(all[2].image3, "") << "a slot without a photo holds the empty text";
}

TEST_F(TipStoreTest, LookupTreatsTheIdAsText)
{
    DiscloseNewsInfoDao dao;
    dao.addDiscloseWithDto(tip("01", "first"));
    dao.addDiscloseWithDto(tip("x'y", "quoted id"));

    struct Case {
        std::string id;
        std::optional<std::string> content;
    };
    // "1" must not find "01", as it would under a numeric comparison. The injection-shaped id and
    // the empty id must find nothing.
    for (const Case& c : std::vector<Case>{{"01", "first"}, {"1", std::nullopt}, {"x'y", "quoted id"},
                                           {"' OR '1'='1", std::nullopt}, {"", std::nullopt}}) {
        SCOPED_TRACE(c.id);
        DiscloseNewsInfo found = dao.getDiscloseDetailByNewsId(c.id);
        EXPECT_EQ(found.content, c.content);
        if (!c.content) {
            EXPECT_EQ(found, DiscloseNewsInfo{}) << "no match gives a record with every field unset";
        }
    }
}

TEST_F(TipStoreTest, DeletingByIdAndDeletingAll)
{
    DiscloseNewsInfoDao dao;
    // Id A is stored twice, so deletion by id can be checked against duplicates.
    for (const char* id : {"A", "B", "A"})
        dao.addDiscloseWithDto(tip(id, id));

    dao.removeDiscloseCollectByNewsId("Z");
    // Neither an unknown id nor an injection-shaped id may remove any row.
    dao.removeDiscloseCollectByNewsId("' OR '1'='1");
    EXPECT_EQ(ids(dao.getDiscloseOfCollect()), (std::vector<std::string>{"A", "B", "A"}));
    // Deleting A removes both rows with that id and leaves only B.
    dao.removeDiscloseCollectByNewsId("A");
    EXPECT_EQ(ids(dao.getDiscloseOfCollect()), (std::vector<std::string>{"B"}));
    dao.removeDiscloseCollect();
    EXPECT_TRUE(dao.getDiscloseOfCollect().empty());
    // The table is still usable after deleting everything.
    dao.addDiscloseWithDto(tip("D", "d"));
    EXPECT_EQ(ids(dao.getDiscloseOfCollect()), (std::vector<std::string>{"D"}));
}

TEST_F(TipStoreTest, AFileWithoutTheTableGetsItAndKeepsWhatElseItHolds)
{
    {
        // An unrelated table is created before the DAO ever opens the file.
        SQLite::Database db(file().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE other (x TEXT); INSERT INTO other VALUES ('kept')");
    }
    DiscloseNewsInfoDao dao;
    dao.addDiscloseWithDto(tip("A", "a"));
    EXPECT_EQ(ids(dao.getDiscloseOfCollect()), (std::vector<std::string>{"A"}));

    SQLite::Database db(file().string());
    EXPECT_EQ(db.execAndGet("SELECT x FROM other").getString(), "kept");
}

TEST_F(TipStoreTest, AStoreThatCannotWriteLosesNothingAndHalfWritesNothing)
{
    // A file that is no database is left as it is: every operation does nothing.
    fs::create_directories(file().parent_path());
    // Plain text where a database would be: the DAO must neither overwrite it nor turn it into a
    // database.
    std::ofstream(file(), std::ios::binary) << "not a database, but somebody's bytes";
    {
        DiscloseNewsInfoDao dao;
        dao.addDiscloseWithDto(tip("A", "a"));
        dao.removeDiscloseCollect();
        EXPECT_TRUE(dao.getDiscloseOfCollect().empty());
        EXPECT_EQ(dao.getDiscloseDetailByNewsId("A"), DiscloseNewsInfo{});
    }
    // Compared only after the DAO has been destroyed, so nothing it wrote on closing could be
    // missed.
    EXPECT_EQ(readFile(file()), "not a database, but somebody's bytes");

    // A table of the same name whose shape refuses the row stores nothing of it.
    fs::remove(file());
    {
        SQLite::Database db(file().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // The table has the expected name but makes name NOT NULL, so inserting a record with an
        // unset name fails.
        db.exec("CREATE TABLE interactiveTableName_New_1 (discloseId TEXT, name TEXT NOT NULL)");
    }
    DiscloseNewsInfoDao dao;
    DiscloseNewsInfo nameless = tip("B", "b");
    nameless.name.reset();
    dao.addDiscloseWithDto(nameless);
    SQLite::Database db(file().string());
    // The failed insert leaves zero rows, not a partly written row.
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM interactiveTableName_New_1").getInt(), 0);
}
