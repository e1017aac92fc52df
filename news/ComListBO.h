#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/PagedList.h"
#include "news/ComListVO.h"

// Reads comments from the servers' replies. A reply of the wrong shape gives
// no comments, and a field of the wrong kind the empty text, never a fault.
class ComListBO {
public:
    // The comments of a comment list reply: the objects of its "Data" array,
    // in order, read with the content server's keys.
    static std::vector<std::shared_ptr<ComListVO>> getComListData(std::string_view reply);
    // A page of a comment list: its comments, or nothing that could be read
    // when the reply is not a JSON object.
    static ListPage<ComListVO> pageOf(std::string_view reply);
    // The same of a reply already parsed.
    static std::vector<std::shared_ptr<ComListVO>> commentsOf(const nlohmann::json& reply);
    // The comments of the user's comment list: the objects of an already
    // parsed array, read with the account server's keys.
    static std::vector<std::shared_ptr<ComListVO>> getMyComListData(const nlohmann::json& array);

    // The day of a post time: the text before its first "T" (all of it without one).
    static std::string dayOf(const std::string& postDate);
};
