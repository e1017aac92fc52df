#pragma once

#include <string>
#include <vector>

#include "news/BaseDao.h"
#include "news/DiscloseNewsInfo.h"

// The stored news tips. Each operation opens the database, does its one
// statement and closes it again; a database that does not open makes it do
// nothing (reads give an empty list or an empty record). Writes run in a
// transaction that is rolled back when the statement fails, so a tip is stored
// whole or not at all. Every value is a bound parameter.
class DiscloseNewsInfoDao : public BaseDao {
public:
    // Every stored tip, the one stored last first.
    std::vector<DiscloseNewsInfo> getDiscloseOfCollect();
    // The stored tip with that id (the last one read when several share it);
    // a record with every field empty when none has it.
    DiscloseNewsInfo getDiscloseDetailByNewsId(const std::string& newsId);
    // Stores the record as a new row and hands it back.
    const DiscloseNewsInfo& addDiscloseWithDto(const DiscloseNewsInfo& dto);
    // Deletes every stored tip, or the tips with that id.
    void removeDiscloseCollect();
    void removeDiscloseCollectByNewsId(const std::string& newsId);

private:
    // Runs one writing statement in a transaction; `bind` binds its parameters.
    template <class Bind>
    void write(const std::string& sql, Bind bind);
    std::vector<DiscloseNewsInfo> select(const std::string& sql, const std::string* newsId);
};
